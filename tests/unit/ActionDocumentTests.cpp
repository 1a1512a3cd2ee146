#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugin/ActionDocument.h"
#include "core/LuaApi.h"

namespace {
std::string Document()
{
    return std::string(ActionDocument());
}

// The texts of all elements with this tag, entities of the document decoded.
std::vector<std::string> ElementTexts(const std::string& document, const std::string& tag)
{
    std::vector<std::string> texts;
    const std::string open = "<" + tag + ">", close = "</" + tag + ">";
    for (std::size_t at = document.find(open); at != std::string::npos; at = document.find(open, at)) {
        at += open.size();
        std::size_t end = document.find(close, at);
        if (end == std::string::npos)
            break;
        std::string text = document.substr(at, end - at);
        for (auto [entity, character] :
             {std::pair<const char*, const char*>{"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}})
            for (std::size_t e = text.find(entity); e != std::string::npos; e = text.find(entity, e + 1))
                text.replace(e, std::string(entity).size(), character);
        texts.push_back(text);
    }
    return texts;
}
}

TEST(ActionDocument, UsesCrLfLineBreaksAndEndsWithTheRootTag)
{
    const std::string document = Document();
    ASSERT_FALSE(document.empty());
    EXPECT_EQ(document.find('\0'), std::string::npos);
    for (std::size_t i = 0; i < document.size(); ++i) {
        if (document[i] == '\n') {
            ASSERT_TRUE(i > 0 && document[i - 1] == '\r') << "bare LF at " << i;
        }
        if (document[i] == '\r') {
            ASSERT_TRUE(i + 1 < document.size() && document[i + 1] == '\n') << "bare CR at " << i;
        }
    }
    EXPECT_EQ(document.rfind("<ActionTemplates>\r\n<Action>\r\n<Name>Tovelgrid.Create</Name>\r\n", 0), 0u);
    const std::string end = "</Extended>\r\n</ActionTemplates>";
    EXPECT_EQ(document.compare(document.size() - end.size(), end.size(), end), 0);
}

TEST(ActionDocument, HoldsTheExactTexts)
{
    const std::string document = Document();
    const char* const lines[] = {
        "<Default>\"_SourceFolder..\"\\\\Stagehall\\\\Docs\\\\\"\"</Default>\r\n",
        "<Constraints>BorderLess,AlwaysShowSelection,MultiSelect,GridLines,HeaderDragDrop,FullRowSelect,NoFiles,"
        "NoFolders,NoParentFolder,NoDirectoryChange,NoDriveRequester,NoSort,NoMyDocuments,AutoSort,ReportChanges,"
        "</Constraints>\r\n",
        "<Note>The host object &lt;b&gt;MUST&lt;/b&gt; be an Ovrin ListBox.</Note>\r\n",
        "<Note>The path must end with a lua backslash '\\\\'. Including no path will display the root containing "
        "the drives.</Note>\r\n",
        "<Note>The directory must end with a '\\'. Including no directory will display the root containing the "
        "drives.</Note>\r\n",
        "<Note>The path must end with a lua backslash '\\\\'</Note>\r\n",
        "<Description>Include one or multiple patterns, like \"*.lua;*.txt\". </Description>\r\n",
        "<ReturnValueDescription>The type ('File' or 'Folder') of the current selected item, or a blank string "
        "(\"\") if no selection.\r\n</ReturnValueDescription>\r\n",
        "&lt;b&gt;Type&lt;/b&gt;, A table containing the item types (\"File\" or \"Folder\")</ReturnValueDescription>",
        "<Name>Tovelgrid_Report</Name>\r\n<Value>3</Value>\r\n<Description>Report mode (columns, default "
        "mode)</Description>\r\n",
        "<Version1>1</Version1>\r\n<Version2>0</Version2>\r\n<Version3>0</Version3>\r\n<Version4>2</Version4>\r\n"
        "<Name>Tovelgrid</Name>\r\n",
        "the whole directory tree. </Description>\r\n<Author>",
    };
    for (const char* line : lines)
        EXPECT_NE(document.find(line), std::string::npos) << line;
    EXPECT_EQ(document.find("\r\n\t<"), std::string::npos);   // no indented elements
}

TEST(ActionDocument, ExamplesAreLuaScripts)
{
    const std::vector<std::string> examples = ElementTexts(Document(), "Example");
    ASSERT_EQ(examples.size(), 14u);
    lua_State* L = luaL_newstate();
    int written = 0;
    for (std::size_t i = 0; i < examples.size(); ++i) {
        if (examples[i].empty())
            continue;
        ++written;
        EXPECT_NE(examples[i].find("\"ListBox1\""), std::string::npos) << "example " << i + 1;
        int status = luaL_loadbuffer(L, examples[i].data(), examples[i].size(), "example");
        EXPECT_EQ(status, 0) << "example " << i + 1 << ": " << (status ? lua_tostring(L, -1) : "");
        lua_settop(L, 0);
    }
    lua_close(L);
    EXPECT_EQ(written, 9);   // all but SetDropFiles and the four spare entries
    EXPECT_EQ(examples[5].substr(examples[5].size() - 4), "\r\n\r\n");   // SetPattern ends with two breaks
}
