// The file system's short names, as ShortNamePlatform: GetShortPathNameW, and entry identity by
// volume serial number and file index.
#pragma once
#include "filelist/rows/ShortNames.h"

const ShortNamePlatform& FileSystemShortNames();
