// Finding a live instance's controls by host object name.
#pragma once
#include <cstdint>
#include "core/InstanceRegistry.h"
#include "winlib/ControlFunctionsWin32.h"
#include "filelist/FileListTypes.h"
#include "winlib/ControlSlot.h"

// Control numbers kept in the instance's window properties.
inline std::int32_t NumberProperty(HWND window, const char* name)
{
    return static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(GetPropA(window, name)));
}
inline void SetNumberProperty(HWND window, const char* name, std::int32_t number)
{
    SetPropA(window, name, reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(number)));
}

// 0 is never an instance's control number; any other number must still be registered.
inline bool IsLiveControl(std::int32_t number)
{
    return number != 0 && ControlExists(number) != 0;
}

// The instance's file list control, or 0 when there is none (or it is gone).
inline std::int32_t LiveListControl(const char* objectName)
{
    std::int32_t list = FindListControl(objectName);
    return IsLiveControl(list) && ControlKind(list) == FileListKind ? list : 0;
}
