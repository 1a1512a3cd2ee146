// Previous window procedures of windows the plugin took over, kept in memory: the container's
// procedure finds its successor without a property lookup per message, and the module can
// give the host's windows their own procedures back before it unloads.
#pragma once
#include <cstddef>
#include <cstdint>

struct ProcedureEntry {
    std::uintptr_t window;
    std::uintptr_t procedure;
};

struct ProcedureTable {
    static constexpr std::size_t Capacity = 128;
    ProcedureEntry entries[Capacity];
    std::size_t used;
};

// False when the table is full (callers then rely on the window property alone).
bool RememberProcedure(ProcedureTable& table, std::uintptr_t window, std::uintptr_t procedure);
std::uintptr_t RememberedProcedure(const ProcedureTable& table, std::uintptr_t window);   // 0: none
void ForgetProcedure(ProcedureTable& table, std::uintptr_t window);
