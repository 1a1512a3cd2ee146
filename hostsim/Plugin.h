// The plugin module as the host sees it: loaded by path, reached only through its exports.
#pragma once
#include "hostsim/LuaHelpers.h"
#include <string>
#include <vector>

// Loads the module and reads its information texts; false with a message on failure.
bool LoadPluginModule(const std::string& path, std::string& failure);
void FreePluginModule();
bool PluginLoaded();
HMODULE PluginModule();                         // null when none is loaded
std::vector<std::string> PluginExportNames();   // of the loaded module
const std::string& PluginActionXml();           // the action document as read at load

// Runs velPlg_Action_RegisterActions on the state in protected mode; false with the message
// on stderr when the export is missing or raised.
bool RegisterPluginActions(lua_State* L);

void SetScriptState(lua_State* L);            // the state that registration receives
void RegisterPluginFunctions(lua_State* L);   // into the table on top of the stack
