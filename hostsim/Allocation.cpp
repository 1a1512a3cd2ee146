// The script state's allocator and Host.FailAllocation. User-interface thread only (the
// plugin's monitor thread never calls Lua).
#include "hostsim/Allocation.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int ExitCrash = 3;   // hostsim's exit code for a crash
constexpr unsigned char FreedByte = 0xDD;

unsigned long long allocationsLeft;   // 0: nothing armed; else the growth that fails when it reaches 1
bool allocationRefused;

// Lua's allocator contract: nsize 0 frees; a request that does not grow never fails.
void* Allocate(void*, void* block, size_t oldSize, size_t newSize)
{
    if (newSize == 0) {
        if (block)
            std::memset(block, FreedByte, oldSize);
        std::free(block);
        return nullptr;
    }
    if (newSize <= oldSize) {
        std::memset(static_cast<char*>(block) + newSize, FreedByte, oldSize - newSize);
        return std::realloc(block, newSize);
    }
    if (allocationsLeft && --allocationsLeft == 0) {
        allocationRefused = true;
        return nullptr;
    }
    // Always to a new place, the old one poisoned: a pointer kept across a growth shows.
    void* grown = std::malloc(newSize);
    if (grown && block) {
        std::memcpy(grown, block, oldSize);
        std::memset(block, FreedByte, oldSize);
        std::free(block);
    }
    return grown;
}

int Panic(lua_State* L)
{
    const char* message = lua_tostring(L, -1);
    std::fprintf(stderr, "hostsim: crash: unprotected error in call to Lua API (%s)\n",
                 message ? message : "(error object is not a string)");
    std::fflush(stderr);
    TerminateProcess(GetCurrentProcess(), ExitCrash);
    return 0;
}

// Host.FailAllocation(n, fn, ...) -> refused, ok, results of fn or its error: calls fn in
// protected mode with the n-th growing allocation from now refused (only that one).
int HostFailAllocation(lua_State* L)
{
    lua_Number n = luaL_checknumber(L, 1);
    luaL_checktype(L, 2, LUA_TFUNCTION);
    luaL_argcheck(L, n >= 1, 1, "a count from 1 expected");
    if (allocationsLeft)
        return luaL_error(L, "Host.FailAllocation does not nest");
    lua_pushboolean(L, 0);   // the place of the result "refused"
    lua_replace(L, 1);
    allocationRefused = false;
    allocationsLeft = static_cast<unsigned long long>(n);
    int status = lua_pcall(L, lua_gettop(L) - 2, LUA_MULTRET, 0);
    allocationsLeft = 0;
    luaL_checkstack(L, 1, "too many results");
    lua_pushboolean(L, allocationRefused);
    lua_replace(L, 1);
    lua_pushboolean(L, status == 0);
    lua_insert(L, 2);
    return lua_gettop(L);
}

}   // namespace

lua_State* NewScriptState()
{
    lua_State* L = lua_newstate(Allocate, nullptr);
    if (L)
        lua_atpanic(L, Panic);
    return L;
}

void RegisterAllocationFunctions(lua_State* L)
{
    static const luaL_Reg functions[] = {{"FailAllocation", HostFailAllocation}, {nullptr, nullptr}};
    AddFunctions(L, functions);
}
