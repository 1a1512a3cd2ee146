// Names of the window properties through which an instance's window procedures find it.
#pragma once

// On the host list box.
constexpr char HostExplorerProperty[] = "Explorer";
constexpr char HostContainerProperty[] = "Container";
constexpr char OldHostResizeProcProperty[] = "OldHostResizeProc";

// On the container window.
constexpr char OldContainerProcProperty[] = "OldContainerProc";
constexpr char ObjectNameProperty[] = "ObjectName";
constexpr char CallbackProperty[] = "Callback";
constexpr char LuaStateProperty[] = "lua_state";   // the instance's own thread, on which its events run
constexpr char ExplorerProperty[] = "Explorer";
constexpr char ContainerProperty[] = "Container";
