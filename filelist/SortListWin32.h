// Sorting the rows of a file list by its sort column and direction.
#pragma once
#include "filelist/ControlRecord.h"

void SortList(ControlRecord* record);
