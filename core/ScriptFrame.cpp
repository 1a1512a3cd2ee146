// The script-function frame: argument checks, error raising through the host's formatting
// service, and the host's last-error code. Runs on the thread that runs the scripts. Every
// frame here that is live across a Lua call holds only plain locals, since lua_error and a
// failing allocation leave by a long jump.
#include "core/ScriptFrame.h"
#include "core/HostServices.h"
#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace {
// The last formatted error text, shared by all Lua states (scripts run one at a time).
char errorText[ErrorTextLimit] = "";
constexpr char TooLongNotice[] = "Formatted error string is too long for buffer.";
constexpr std::size_t MessageSize = 64;

// Appends the decimal digits of a non-negative number at out; returns the end.
char* AppendNumber(char* out, int value)
{
    char digits[16];
    int count = 0;
    unsigned int rest = value < 0 ? 0u : static_cast<unsigned int>(value);
    do {
        digits[count++] = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    while (count > 0)
        *out++ = digits[--count];
    return out;
}

char* AppendText(char* out, const char* text)
{
    std::size_t length = std::strlen(text);
    std::memcpy(out, text, length);
    return out + length;
}

// "<prefix><number><suffix>" into message (MessageSize bytes; the pieces are short).
void BuildMessage(char* message, const char* prefix, int number, const char* suffix)
{
    char* end = AppendText(message, prefix);
    end = AppendNumber(end, number);
    end = AppendText(end, suffix);
    *end = '\0';
}

void StoreErrorText(const char* text)
{
    std::size_t length = text ? std::strlen(text) : 0;
    if (length >= ErrorTextLimit) {
        std::memcpy(errorText, TooLongNotice, sizeof TooLongNotice);
        return;
    }
    if (length)
        std::memcpy(errorText, text, length);
    errorText[length] = '\0';
}
}

void ResetHostLastError(lua_State* L)
{
    if (FetchHostService(L, "Application", "ResetLastError"))
        lua_call(L, 0, 0);
}

void SetHostLastError(lua_State* L, int code)
{
    if (!FetchHostService(L, "Application", "SetLastError"))
        return;
    lua_pushnumber(L, code);
    lua_call(L, 1, 0);
}

void CheckArgCount(lua_State* L, int count)
{
    if (lua_gettop(L) >= count)
        return;
    char message[MessageSize];
    BuildMessage(message, "", count, " arguments required.");
    RaiseScriptError(L, message);
}

const char* CheckStringArg(lua_State* L, int index)
{
    const char* text = lua_tolstring(L, index, nullptr);   // a number turns into its text
    if (text)
        return text;
    char message[MessageSize];
    BuildMessage(message, "Argument ", index, " must be a string.");
    RaiseScriptError(L, message);
}

bool CheckBooleanArg(lua_State* L, int index)
{
    if (lua_type(L, index) == LUA_TBOOLEAN)
        return lua_toboolean(L, index) != 0;
    char message[MessageSize];
    BuildMessage(message, "Argument ", index, " must be a boolean.");
    RaiseScriptError(L, message);
}

lua_Number ReadNumberArg(lua_State* L, int index)
{
    return lua_tonumber(L, index);
}

bool FormatErrorText(lua_State* L, const char* message)
{
    if (!FetchHostService(L, "Debug", "GetSyntaxErrorString"))
        return false;
    lua_pushstring(L, message);
    lua_call(L, 1, 1);                               // unprotected: an error inside the service reaches the script
    StoreErrorText(lua_tolstring(L, -1, nullptr));   // nil and other values give ""
    lua_settop(L, -2);
    return true;
}

const char* ErrorText()
{
    return errorText;
}

void RaiseScriptError(lua_State* L, const char* message)
{
    // Without the host's formatter the plain message is raised, so the script still learns
    // what was wrong; the module's error text is left as it was.
    if (FormatErrorText(L, message))
        lua_pushstring(L, errorText);
    else
        lua_pushstring(L, message);
    lua_error(L);
    std::abort();   // not reached: lua_error leaves by a long jump
}
