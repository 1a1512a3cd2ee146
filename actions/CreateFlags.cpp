// Reading the control flags from the script's flag table. Runs on the script thread.
#include "actions/CreateFlags.h"
#include "filelist/FileListTypes.h"

namespace {
struct FlagKey {
    const char* key;
    std::uint32_t flag;
};

// In the order the keys are read (metamethods of the table see this order).
constexpr FlagKey flagKeys[] = {
    {"BorderLess", BorderLess},
    {"AlwaysShowSelection", AlwaysShowSelection},
    {"MultiSelect", MultiSelect},
    {"GridLines", GridLines},
    {"HeaderDragDrop", HeaderDragDrop},
    {"FullRowSelect", FullRowSelect},
    {"NoFiles", NoFiles},
    {"NoFolders", NoFolders},
    {"NoParentFolder", NoParentFolder},
    {"NoDirectoryChange", NoDirectoryChange},
    {"NoDriveRequester", NoDriveRequester},
    {"NoSort", NoSort},
    {"NoMyDocuments", NoMyDocuments},
    {"AutoSort", AutoSort},
    {"ReportChanges", ReportChanges},
};
}

bool ReadFlag(lua_State* L, int tableIndex, const char* key)
{
    lua_pushstring(L, key);
    lua_gettable(L, tableIndex < 0 ? tableIndex - 1 : tableIndex);
    bool on = lua_type(L, -1) == LUA_TBOOLEAN && lua_toboolean(L, -1);
    lua_settop(L, -2);
    return on;
}

std::uint32_t ReadCreateFlags(lua_State* L, int tableIndex)
{
    std::uint32_t flags = 0;
    for (const FlagKey& entry : flagKeys)
        if (ReadFlag(L, tableIndex, entry.key))
            flags |= entry.flag;
    return flags;
}
