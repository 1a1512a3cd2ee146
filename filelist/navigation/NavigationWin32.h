// Opening the selected row of a file list. UI thread only.
#pragma once
#include "winlib/ControlSlot.h"

// Double-click or Return: opens the first selected row, then reports code 2 or 768.
void OpenSelectedItem(ControlSlot* slot);
