#include "tests/unit/FrameLuaFixture.h"
#include "events/CallbackLookup.h"

namespace {
class CallbackLookupTest : public FrameLua {
protected:
    void SetUp() override
    {
        FrameLua::SetUp();
        Run(R"(
            function MyCallback() return 'global' end
            Handlers = { OnList = function() return 'field' end, Inner = { Deep = function() return 'deep' end } }
            Handlers.OnList2 = 5
            NotATable = function() return 'first field' end
            _G[''] = nil
        )");
    }
    // What the candidate is: its call result for a function, else its type name.
    std::string Candidate(const char* name)
    {
        int top = lua_gettop(L);
        LookUpCallback(L, name);
        EXPECT_EQ(lua_gettop(L), top + 1) << name;
        std::string what;
        if (lua_type(L, -1) == LUA_TFUNCTION) {
            lua_call(L, 0, 1);
            what = lua_tostring(L, -1);
        } else {
            what = lua_typename(L, lua_type(L, -1));
        }
        lua_settop(L, top);
        return what;
    }
};
}

TEST_F(CallbackLookupTest, ResolvesGlobalAndDottedNames)
{
    struct {
        const char* name;
        const char* candidate;
    } cases[] = {
        {"MyCallback", "global"},
        {"Handlers.OnList", "field"},
        {"Handlers.OnList.Extra", "field"},   // only the first two fields count
        {"Handlers.Inner.Deep", "table"},
        {"NotATable.Whatever", "first field"},   // a first field that is not a table is the candidate
        {"Handlers.OnList2", "number"},
        {"Handlers.Missing", "nil"},
        {"Missing", "nil"},
        {"Missing.Field", "nil"},
        {"Handlers", "table"},
        {"", "nil"},
        {"Handlers.", "nil"},
        {".OnList", "nil"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Candidate(c.name), c.candidate) << c.name;
    EXPECT_EQ(Candidate(nullptr), "nil");
}

TEST_F(CallbackLookupTest, TheEmptyNameIsAGlobalLikeAnyOther)
{
    Run("_G[''] = function() return 'empty' end");
    EXPECT_EQ(Candidate(""), "empty");
}
