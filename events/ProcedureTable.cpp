// A small fixed table of (window, previous procedure) pairs; one entry per live container.
#include "events/ProcedureTable.h"
#include <cstddef>

namespace {
struct Entry {
    std::uintptr_t window;
    std::uintptr_t procedure;
};
constexpr std::size_t Capacity = 64;
Entry entries[Capacity] = {};
std::size_t used = 0;
}

bool RememberProcedure(std::uintptr_t window, std::uintptr_t procedure)
{
    for (std::size_t i = 0; i < used; ++i)
        if (entries[i].window == window) {
            entries[i].procedure = procedure;
            return true;
        }
    if (used == Capacity || window == 0)
        return false;
    entries[used++] = {window, procedure};
    return true;
}

std::uintptr_t RememberedProcedure(std::uintptr_t window)
{
    for (std::size_t i = 0; i < used; ++i)
        if (entries[i].window == window)
            return entries[i].procedure;
    return 0;
}

void ForgetProcedure(std::uintptr_t window)
{
    for (std::size_t i = 0; i < used; ++i)
        if (entries[i].window == window) {
            entries[i] = entries[--used];
            return;
        }
}
