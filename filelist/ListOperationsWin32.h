// The file list's operation table: what the window library's by-number functions reach for a
// control of the file list kind.
#pragma once
#include "winlib/ControlSlot.h"

void InitListOperations(ControlOperations* table);
