// The plugin module as the host sees it: loaded by path, reached only through its exports.
#pragma once
#include "hostsim/LuaHelpers.h"
#include <string>
#include <vector>

// Loads the module and reads its information texts; false with a message on failure.
// readTexts: read the information texts at once, as hostsim does at start.
bool LoadPluginModule(const std::string& path, std::string& failure, bool readTexts = true);
void FreePluginModule();
bool PluginLoaded();
HMODULE PluginModule();                         // null when none is loaded
std::vector<std::string> PluginExportNames();   // of the loaded module
const std::string& PluginActionXml();           // the action document as read at load

// Runs velPlg_Action_RegisterActions on the state in protected mode; false with the message
// on stderr when the export is missing or raised. The script's state (SetScriptState) receives
// the registration unless own is true.
bool RegisterPluginActions(lua_State* L, bool own = false);

void SetScriptState(lua_State* L);            // the state that registration receives
void RegisterPluginFunctions(lua_State* L);   // into the table on top of the stack
