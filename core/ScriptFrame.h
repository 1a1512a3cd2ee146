// The frame of every script function: last-error reset, argument checks, raised errors.
#pragma once
#include "core/LuaApi.h"

constexpr int CouldNotCreateError = 456880;
constexpr int InvalidHostObjectError = 456881;
constexpr int ObjectNotFoundError = 456882;

void ResetHostLastError(lua_State* L);
void SetHostLastError(lua_State* L, int code);
void CheckArgCount(lua_State* L, int count);           // raises "<n> arguments required."
const char* CheckStringArg(lua_State* L, int index);   // raises "Argument <i> must be a string."
bool CheckBooleanArg(lua_State* L, int index);         // raises "Argument <i> must be a boolean."
lua_Number ReadNumberArg(lua_State* L, int index);
[[noreturn]] void RaiseScriptError(lua_State* L, const char* message);

// Texts of 1024 characters or more are refused (the error text becomes a fixed notice).
constexpr int ErrorTextLimit = 1024;
// Has the host's Debug.GetSyntaxErrorString format message into the module's error text.
// False, with the error text unchanged, when the host offers no such function.
bool FormatErrorText(lua_State* L, const char* message);
const char* ErrorText();   // the last formatted error text; "" before the first
