// The plugin's identity as the information exports report it.
#pragma once
#include <cstdint>

inline constexpr char PluginName[] = "Tovelgrid";
inline constexpr char PluginVersion[] = "1.0.0.2";
inline constexpr char LuaVersionText[] = "Lua 5.1";
inline constexpr std::int32_t SdkVersion = 2;

// Four lines joined by CR LF, no line break after the last.
inline constexpr char AuthorText[] = "Tovelgrid Action Plugin\r\n"
                                     "Made by the Tovelgrid team, written by the Tovelgrid team\r\n"
                                     "https://tovelgrid.example.org\r\n"
                                     "Copyright (c) 2026 the Tovelgrid team";
