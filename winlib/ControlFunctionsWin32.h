// Controls by number: every caller outside the window library reaches a control through these.
// An unregistered number does nothing and gives 0 or the empty text.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "winlib/ControlSlot.h"

std::int32_t ControlExists(std::int32_t number);   // non-zero (the number itself) while registered
HWND ControlWindow(std::int32_t number);
std::int32_t ControlKind(std::int32_t number);
void ControlText(std::int32_t number, char* out, std::size_t outSize);
void SetControlText(std::int32_t number, const char* text);
std::int32_t ControlState(std::int32_t number);
std::int32_t CountControlItems(std::int32_t number);
std::int32_t ControlItemState(std::int32_t number, std::int32_t row);
void ControlItemText(std::int32_t number, std::int32_t row, std::int32_t column, char* out, std::size_t outSize);
void SetControlAttribute(std::int32_t number, std::int32_t attribute, std::int32_t value);
void FreeControl(std::int32_t number);
void ResizeControl(std::int32_t number, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
