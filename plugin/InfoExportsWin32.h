// The information exports and the module's texts they read: made on the private heap at
// start-up, fixed afterwards.
#pragma once

void CreateModuleTexts();   // after the heap exists; a failed copy falls back to the built-in text

extern "C" {
int __cdecl velPlg_GetPluginName(char* buffer, int* size) noexcept;
int __cdecl velPlg_GetPluginVersion(char* buffer, int* size) noexcept;
int __cdecl velPlg_GetAuthorInfo(char* buffer, int* size) noexcept;
int __cdecl velPlg_GetLuaVersion(char* buffer, int* size) noexcept;
int __cdecl velPlg_GetPluginActionXML(char* buffer, int* size) noexcept;
int __cdecl velPlg_GetSDKVersion() noexcept;
int __cdecl velPlg_OnProjectBuild() noexcept;
}
