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
// and the short form the platform reports for each.
struct FakeVolume {
    std::map<std::u16string, int> entries;                 // long path -> entry
    std::map<std::u16string, std::u16string> shortForms;   // long path -> long path of the short form
    std::u16string lastAsked;

    static bool ShortPath(void* context, const char16_t* longPath, char16_t* out, std::size_t outCount)
    {
        auto* volume = static_cast<FakeVolume*>(context);
        volume->lastAsked = longPath;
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
    std::map<std::u16string, int> namesInFolder;   // name -> entries answering to it
    std::u16string folderAsked;
    ShortNamePlatform Platform() { return {ShortPath, SameEntry, this, nullptr}; }
};

std::u16string ShortName(FakeVolume& volume, std::u16string_view folder, std::u16string_view name,
                         std::u16string_view reported = u"")
{
    char16_t out[64];
    ShortNamePlatform platform = volume.Platform();
    return ShortNameInFolder(platform, folder, name, reported, out, 64) ? std::u16string(out) : u"<none>";
}

TEST(ShortNameInFolder, HandsOutOnlyAShortFormThatOpensTheSameEntry)
{
    FakeVolume volume;
    volume.entries = {{u"\\\\?\\C:\\d\\Привет.txt", 1},
                      {u"\\\\?\\C:\\d\\____~1.TXT", 1},
                      {u"\\\\?\\C:\\d\\Поле.txt", 2},
                      {u"\\\\?\\C:\\d\\日本.txt", 3}};
    volume.shortForms = {{u"\\\\?\\C:\\d\\Привет.txt", u"\\\\?\\C:\\d\\____~1.TXT"},
                         {u"\\\\?\\C:\\d\\Поле.txt", u"\\\\?\\C:\\d\\____~1.TXT"}};   // collides: opens entry 1
    EXPECT_EQ(ShortName(volume, u"C:\\d\\", u"Привет.txt"), u"____~1.TXT");
    EXPECT_EQ(ShortName(volume, u"C:\\d\\", u"Поле.txt"), u"<none>") << "a short form that opens another entry";
    EXPECT_EQ(ShortName(volume, u"C:\\d\\", u"日本.txt"), u"<none>") << "a volume without short names";
    EXPECT_EQ(ShortName(volume, u"C:\\d\\", u"Привет.txt", u"____~1.TXT"), u"____~1.TXT") << "the enumeration's";
    EXPECT_EQ(ShortName(volume, u"C:\\d\\", u"Поле.txt", u"____~1.TXT"), u"<none>");
    EXPECT_EQ(ShortName(volume, u"C:\\d\\", u"Привет.txt", u"*.TXT"), u"<none>") << "a pattern opens nothing";
    EXPECT_EQ(ShortName(volume, u"C:\\d\\", u"Nowhere.txt"), u"<none>");
}

TEST(ShortNameInFolder, AsksThePlatformWithTheLongFormOfAShareOrANormalisedFolder)
{
    FakeVolume volume;
    volume.entries = {{u"\\\\?\\UNC\\srv\\h\\Ящик.txt", 7}, {u"\\\\?\\UNC\\srv\\h\\____~2.TXT", 7}};
    volume.shortForms = {{u"\\\\?\\UNC\\srv\\h\\Ящик.txt", u"\\\\?\\UNC\\srv\\h\\____~2.TXT"}};
    EXPECT_EQ(ShortName(volume, u"\\\\srv\\h\\", u"Ящик.txt"), u"____~2.TXT");
    EXPECT_EQ(ShortName(volume, u"//srv/h/sub/../", u"Ящик.txt"), u"____~2.TXT");
    EXPECT_EQ(volume.lastAsked, u"\\\\?\\UNC\\srv\\h\\Ящик.txt");
}

TEST(ShortNameInFolder, TakesAReportedNameThatNamesOneEntryWithoutOpeningAndOpensTheOthers)
{
    FakeVolume volume;   // nothing in it opens: only the folder's index vouches for a name
    volume.namesInFolder = {{u"____~1.TXT", 1}, {u"____~2.TXT", 2}};
    ShortNamePlatform platform = volume.Platform();
    platform.namesOneEntry = FakeVolume::NamesOne;
    char16_t out[64];
    ASSERT_TRUE(ShortNameInFolder(platform, u"C:\\d\\", u"Привет.txt", u"____~1.TXT", out, 64));
    EXPECT_EQ(std::u16string(out), u"____~1.TXT");
    EXPECT_EQ(volume.folderAsked, u"\\\\?\\C:\\d\\");
    EXPECT_FALSE(ShortNameInFolder(platform, u"C:\\d\\", u"Поле.txt", u"____~2.TXT", out, 64))
        << "a name of two entries must open the same entry";
    volume.entries = {{u"\\\\?\\C:\\d\\Поле.txt", 2}, {u"\\\\?\\C:\\d\\____~2.TXT", 2}};
    EXPECT_TRUE(ShortNameInFolder(platform, u"C:\\d\\", u"Поле.txt", u"____~2.TXT", out, 64)) << "and does";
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
