// The file lists' reaction to volume arrivals and removals. UI thread only.
#pragma once
#include <windows.h>

// A WM_DEVICECHANGE event and its header, as a window receives them: every file list whose
// view the volume change concerns reacts (EffectOfVolumeChange).
void VolumeChanged(WPARAM event, LPARAM header);
