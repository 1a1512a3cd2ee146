// A small fixed table of (window, previous procedure) pairs.
#include "events/ProcedureTable.h"

bool RememberProcedure(ProcedureTable& table, std::uintptr_t window, std::uintptr_t procedure)
{
    for (std::size_t i = 0; i < table.used; ++i)
        if (table.entries[i].window == window) {
            table.entries[i].procedure = procedure;
            return true;
        }
    if (table.used == ProcedureTable::Capacity || window == 0)
        return false;
    table.entries[table.used++] = {window, procedure};
    return true;
}

std::uintptr_t RememberedProcedure(const ProcedureTable& table, std::uintptr_t window)
{
    for (std::size_t i = 0; i < table.used; ++i)
        if (table.entries[i].window == window)
            return table.entries[i].procedure;
    return 0;
}

void ForgetProcedure(ProcedureTable& table, std::uintptr_t window)
{
    for (std::size_t i = 0; i < table.used; ++i)
        if (table.entries[i].window == window) {
            table.entries[i] = table.entries[--table.used];
            return;
        }
}
