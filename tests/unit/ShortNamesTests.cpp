#include "filelist/rows/ShortNames.h"

#include <gtest/gtest.h>
#include <map>
#include <string>

namespace {

std::u16string Long(std::u16string_view path)
{
    char16_t out[EntryPathSize];
    return ComposeLongPath(path, out, EntryPathSize) ? std::u16string(out) : u"<none>";
}

TEST(ComposeLongPath, PrefixesDrivesAndSharesAndResolvesWhatTheLongFormTakesLiterally)
{
    struct Case {
        const char16_t* path;
        const char16_t* composed;
    };
    const Case cases[] = {
        {u"C:\\Data\\a.txt", u"\\\\?\\C:\\Data\\a.txt"},
        {u"C:\\Data\\", u"\\\\?\\C:\\Data\\"},
        {u"c:/Data/sub/", u"\\\\?\\c:\\Data\\sub\\"},
        {u"C:\\Data\\..\\Other\\.\\a", u"\\\\?\\C:\\Other\\a"},
        {u"C:\\a\\b\\..\\..\\..\\x", u"\\\\?\\C:\\x"},   // ".." stops at the drive
        {u"C:\\\\Data\\\\\\a", u"\\\\?\\C:\\Data\\a"},
        {u"\\\\server\\share\\Data\\a.txt", u"\\\\?\\UNC\\server\\share\\Data\\a.txt"},
        {u"//server/share/x/../y/", u"\\\\?\\UNC\\server\\share\\y\\"},
        {u"\\\\server\\share\\..\\..\\x", u"\\\\?\\UNC\\server\\share\\x"},   // nor climbs out of the share
        {u"\\\\?\\C:\\a\\..\\b", u"\\\\?\\C:\\a\\..\\b"},                     // long already: as it is
        {u"\\\\?\\UNC\\s\\h\\x", u"\\\\?\\UNC\\s\\h\\x"},
        {u"Data\\a.txt", u"<none>"},   // relative
        {u"\\Data\\a.txt", u"<none>"},
        {u"C:Data", u"<none>"},
        {u"\\\\server", u"<none>"},
        {u"\\\\server\\", u"<none>"},
        {u"\\\\\\server\\share\\x", u"<none>"},
        {u"\\\\.\\C:\\x", u"<none>"},
        {u"//?/C:/x", u"<none>"},
        {u"", u"<none>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Long(c.path), c.composed) << std::string(c.path, c.path + std::char_traits<char16_t>::length(c.path));
}

TEST(ComposeLongPath, FailsRatherThanCutWhenTheResultDoesNotFit)
{
    char16_t out[13];
    EXPECT_TRUE(ComposeLongPath(u"C:\\abc\\d", out, 13));   // \\?\C:\abc\d: 12 characters and the NUL
    EXPECT_FALSE(ComposeLongPath(u"C:\\abc\\de", out, 13));
}

TEST(PlainPathOf, DropsThePrefixAndGivesASharesTwoBackslashesBack)
{
    char16_t out[64];
    ASSERT_TRUE(PlainPathOf(u"\\\\?\\C:\\DATA~1\\A.TXT", out, 64));
    EXPECT_EQ(std::u16string(out), u"C:\\DATA~1\\A.TXT");
    ASSERT_TRUE(PlainPathOf(u"\\\\?\\UNC\\srv\\h\\ABC~1", out, 64));
    EXPECT_EQ(std::u16string(out), u"\\\\srv\\h\\ABC~1");
    EXPECT_FALSE(PlainPathOf(u"\\\\?\\C:\\DATA~1\\A.TXT", out, 8));
}

// A volume as the test describes it: the entries by long path (every name an entry opens by),
// the short form the platform reports for each, and how many entries of the folder answer to
// each name. It counts what it opens.
struct FakeVolume {
    std::map<std::u16string, int> entries;                 // long path -> entry
    std::map<std::u16string, std::u16string> shortForms;   // long path -> long path of the short form
    std::map<std::u16string, int> namesInFolder;           // name -> entries answering to it
    std::u16string folderAsked;
    int opened = 0;

    static bool ShortPath(void* context, const char16_t* longPath, char16_t* out, std::size_t outCount)
    {
        auto* volume = static_cast<FakeVolume*>(context);
        ++volume->opened;
        auto found = volume->shortForms.find(longPath);
        std::u16string answer = found == volume->shortForms.end() ? std::u16string(longPath) : found->second;
        if (answer.size() >= outCount)
            return false;
        std::char_traits<char16_t>::copy(out, answer.c_str(), answer.size() + 1);
        return true;
    }
    static bool SameEntry(void* context, const char16_t* a, const char16_t* b)
    {
        auto* volume = static_cast<FakeVolume*>(context);
        volume->opened += 2;
        auto first = volume->entries.find(a), second = volume->entries.find(b);
        return first != volume->entries.end() && second != volume->entries.end() && first->second == second->second;
    }
    static bool NamesOne(void* context, const char16_t* folderLongPath, std::u16string_view name)
    {
        auto* volume = static_cast<FakeVolume*>(context);
        volume->folderAsked = folderLongPath;
        auto found = volume->namesInFolder.find(std::u16string(name));
        return found != volume->namesInFolder.end() && found->second == 1;
    }
    ShortNamePlatform Platform() { return {ShortPath, SameEntry, this, NamesOne}; }
};

TEST(ShortNameInFolder, HandsOutAReportedShortNameOnlyWhenOneEntryAnswersToItAndOpensNothing)
{
    FakeVolume volume;
    volume.namesInFolder = {{u"____~1.TXT", 1}, {u"____~2.TXT", 2}, {u"plain.txt", 1}};
    // ____~2.TXT opens Поле.txt, but another entry answers to it too: which one opens is not known
    volume.entries = {{u"\\\\?\\C:\\d\\Поле.txt", 2}, {u"\\\\?\\C:\\d\\____~2.TXT", 2}};
    volume.shortForms = {{u"\\\\?\\C:\\d\\日本.txt", u"\\\\?\\C:\\d\\____~1.TXT"}};
    struct Case {
        std::u16string_view name, reported, expected;
    };
    const Case cases[] = {
        {u"Привет.txt", u"____~1.TXT", u"____~1.TXT"},
        {u"Поле.txt", u"____~2.TXT", u"<none>"},   // a name of two entries
        {u"Ящик.txt", u"____~3.TXT", u"<none>"},   // a name of no entry
        {u"日本.txt", u"", u"<none>"},             // none reported: the platform is not asked
        {u"plain.txt", u"plain.txt", u"<none>"},   // the name itself
        {u"Привет.txt", u"*.TXT", u"<none>"},
        {u"Привет.txt", u"..", u"<none>"},
        {u"Привет.txt", u"a\\b.txt", u"<none>"},
        {u"Привет.txt", u"C:B.TXT", u"<none>"},
    };
    ShortNamePlatform platform = volume.Platform();
    for (std::size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        char16_t out[64];
        bool found = ShortNameInFolder(platform, u"C:\\d\\", cases[i].name, cases[i].reported, out, 64);
        EXPECT_EQ(found ? std::u16string(out) : u"<none>", cases[i].expected) << "case " << i;
    }
    EXPECT_EQ(volume.opened, 0);
    char16_t small[10];
    EXPECT_FALSE(ShortNameInFolder(platform, u"C:\\d\\", u"Привет.txt", u"____~1.TXT", small, 10)) << "does not fit";
    EXPECT_EQ(small[0], 0);
    char16_t out[64];
    platform.namesOneEntry = nullptr;
    EXPECT_FALSE(ShortNameInFolder(platform, u"C:\\d\\", u"Привет.txt", u"____~1.TXT", out, 64))
        << "without the folder's names nothing is vouched for";
}

TEST(ShortNameInFolder, AsksAboutTheLongFormOfAShareOrANormalisedFolder)
{
    FakeVolume volume;
    volume.namesInFolder = {{u"____~2.TXT", 1}};
    ShortNamePlatform platform = volume.Platform();
    char16_t out[64];
    ASSERT_TRUE(ShortNameInFolder(platform, u"\\\\srv\\h\\", u"Ящик.txt", u"____~2.TXT", out, 64));
    EXPECT_EQ(volume.folderAsked, u"\\\\?\\UNC\\srv\\h\\");
    ASSERT_TRUE(ShortNameInFolder(platform, u"//srv/h/sub/../", u"Ящик.txt", u"____~2.TXT", out, 64));
    EXPECT_EQ(volume.folderAsked, u"\\\\?\\UNC\\srv\\h\\");
}

TEST(ShortPathThatLeadsBack, GivesThePlainShortPathOnlyWhenItOpensTheSameEntry)
{
    FakeVolume volume;
    volume.entries = {{u"\\\\?\\C:\\Папка\\Привет.txt", 1},
                      {u"\\\\?\\C:\\____~1\\____~1.TXT", 1},
                      {u"\\\\?\\C:\\Папка\\Поле.txt", 2},
                      {u"\\\\?\\C:\\Папка\\日本.txt", 3}};
    volume.shortForms = {{u"\\\\?\\C:\\Папка\\Привет.txt", u"\\\\?\\C:\\____~1\\____~1.TXT"},
                         {u"\\\\?\\C:\\Папка\\Поле.txt", u"\\\\?\\C:\\____~1\\____~1.TXT"}};
    ShortNamePlatform platform = volume.Platform();
    char16_t out[64];
    ASSERT_TRUE(ShortPathThatLeadsBack(platform, u"C:\\Папка\\Привет.txt", out, 64));
    EXPECT_EQ(std::u16string(out), u"C:\\____~1\\____~1.TXT");
    EXPECT_FALSE(ShortPathThatLeadsBack(platform, u"C:\\Папка\\Поле.txt", out, 64)) << "leads to another file";
    EXPECT_FALSE(ShortPathThatLeadsBack(platform, u"C:\\Папка\\日本.txt", out, 64)) << "no short names";
    EXPECT_FALSE(ShortPathThatLeadsBack(platform, u"Папка\\Привет.txt", out, 64)) << "relative";
}

}   // namespace
