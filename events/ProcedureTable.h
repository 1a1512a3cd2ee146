// Previous window procedures of the windows the plugin took over, kept in memory so that the
// container's procedure finds its successor without a property lookup per message.
#pragma once
#include <cstdint>

// False when the table is full (callers then fall back to the window property).
bool RememberProcedure(std::uintptr_t window, std::uintptr_t procedure);
std::uintptr_t RememberedProcedure(std::uintptr_t window);   // 0 when not remembered
void ForgetProcedure(std::uintptr_t window);
