// The container window kind (kind 11): a plain child window that holds one control and hands
// the control's notifications on to it through the library's window procedure.
#pragma once
#include <windows.h>
#include <cstdint>

constexpr std::int32_t ContainerKind = 11;

// A container in the current creation parent; it becomes the creation parent in turn. Returns
// the control number for -1, the window for a fixed number, 0 on failure.
std::int32_t CreateContainer(std::int32_t number, int x, int y, int width, int height);
void UnregisterContainerClass();   // shutdown, once no container is left
