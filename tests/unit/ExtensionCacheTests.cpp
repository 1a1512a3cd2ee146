#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "filelist/rows/ExtensionCache.h"
#include "tests/unit/LeadByteRules.h"

namespace {

std::string KeyOf(const char* path, bool* cached, LeadByteRule isLead = NoLeadBytes)
{
    char key[ExtensionKeySize];
    std::memset(key, '#', sizeof key);
    *cached = MakeExtensionKey(path, key, isLead);
    return *cached ? std::string(key, strnlen(key, ExtensionKeySize)) : std::string();
}

}   // namespace

TEST(MakeExtensionKey, TakesTheUpperCasedTextAfterTheLastDot)
{
    const struct {
        const char* path;
        bool cached;
        const char* key;
    } cases[] = {
        {"C:\\Data\\a.txt", true, "TXT"},
        {"C:\\Data\\a.b.Html", true, "HTML"},
        {"C:\\Data\\a.jpeg", true, "JPEG"},
        {"C:\\Data\\a.jpeg2", false, ""},
        {"C:\\a.b\\cd", true, "B\\CD"},   // the key comes from the whole path
        {"C:\\ab.cd\\ef", false, ""},     // "cd\ef" is five characters
        {"C:\\Data\\noext", false, ""},   // no dot: the whole path
        {"abc", true, "ABC"},
        {"C:\\Data\\a.", true, ""},
        {"C:\\x.\x7f~_", true, "\x5f\x5e_"},
        {"C:\\x.\xe4\xc4", true, "\xe4\xc4"},
        {"C:\\x.exe", true, "EXE"},   // cached for their type: the icon is the file's own
        {"C:\\x.EXE", true, "EXE"},
        {"C:\\x.Ico", true, "ICO"},
        {"C:\\x.lnk", true, "LNK"},
        {"C:\\x.icl", true, "ICL"},
        {"C:\\x.exe2", true, "EXE2"},
        {"C:\\x.ex", true, "EX"},
    };
    for (const auto& c : cases) {
        bool cached = false;
        std::string key = KeyOf(c.path, &cached);
        EXPECT_EQ(cached, c.cached) << c.path;
        EXPECT_EQ(key, c.key) << c.path;
    }
}

TEST(MakeExtensionKey, ProgramsIconsAndShortcutsHaveIconsOfTheirOwn)
{
    for (const char* key : {"EXE", "ICO", "LNK", "ICL"}) {
        char padded[ExtensionKeySize] = {};
        std::memcpy(padded, key, 3);
        EXPECT_TRUE(IsPerFileKey(padded)) << key;
    }
    for (const char* path : {"a.EXE2", "a.EX", "a.txt", "a.lnk2"}) {
        char key[ExtensionKeySize];
        ASSERT_TRUE(MakeExtensionKey(path, key, NoLeadBytes));
        EXPECT_FALSE(IsPerFileKey(key)) << path;
    }
}

TEST(MakeExtensionKey, KeepsTheBytesOfDoubleByteCharacters)
{
    // Two extensions of two katakana each that differ only in a second byte a single-byte
    // reading would raise (0x61 against 0x41) keep two keys.
    bool cached = false;
    EXPECT_EQ(KeyOf("C:\\x.\x83\x61\x83\x41", &cached, ShiftJisLeadByte), "\x83\x61\x83\x41");
    EXPECT_EQ(KeyOf("C:\\x.\x83\x41\x83\x41", &cached, ShiftJisLeadByte), "\x83\x41\x83\x41");
    EXPECT_EQ(KeyOf("C:\\x.t\x83\x61", &cached, ShiftJisLeadByte), "T\x83\x61");
    EXPECT_EQ(KeyOf("C:\\x.t\x83\x61", &cached), "T\x83\x41");   // single-byte: every byte is a letter
}

TEST(MakeExtensionKey, PadsShortKeysWithNul)
{
    char key[ExtensionKeySize];
    std::memset(key, '#', sizeof key);
    ASSERT_TRUE(MakeExtensionKey("a.c", key, NoLeadBytes));
    EXPECT_EQ(std::memcmp(key, "C\0\0\0", 4), 0);
}

namespace {

int allocations = 0;
int failAfter = -1;   // fail every allocation once this many have succeeded

void* CountingAllocate(std::size_t size)
{
    if (failAfter >= 0 && allocations >= failAfter)
        return nullptr;
    ++allocations;
    return std::calloc(1, size);
}

class ExtensionCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        allocations = 0;
        failAfter = -1;
        ASSERT_TRUE(InitExtensionCache(&cache, CountingAllocate, std::free));
    }
    void TearDown() override { ReleaseExtensionCache(&cache); }
    static void Key(const char* text, char* key)
    {
        std::memset(key, 0, ExtensionKeySize);
        std::memcpy(key, text, std::strlen(text));
    }
    ExtensionCache cache;
};

}   // namespace

// The free entries of a fresh cache are zero-filled: the key of a name without an extension
// (all NUL) must still find only what was added for it.
TEST_F(ExtensionCacheTest, FindsNothingThatWasNotAddedNotEvenTheEmptyKey)
{
    char none[4], txt[4];
    Key("", none);
    Key("TXT", txt);
    std::int32_t icon = -1;
    const char* name = nullptr;
    EXPECT_FALSE(FindExtension(&cache, none, &icon, &name));
    ASSERT_TRUE(AddExtension(&cache, txt, 7, "txt file"));
    EXPECT_FALSE(FindExtension(&cache, none, &icon, &name));
    EXPECT_EQ(icon, -1) << "a miss stores nothing";
    EXPECT_EQ(name, nullptr);
}

TEST_F(ExtensionCacheTest, FindsWhatWasAdded)
{
    char txt[4], html[4], none[4], htm[4];
    Key("TXT", txt);
    Key("HTML", html);
    Key("", none);
    Key("HTM", htm);
    std::int32_t icon = -1;
    const char* name = nullptr;
    EXPECT_FALSE(FindExtension(&cache, txt, &icon, &name));
    ASSERT_TRUE(AddExtension(&cache, txt, 7, "txt file"));
    ASSERT_TRUE(AddExtension(&cache, html, 9, "HTML Document"));
    ASSERT_TRUE(AddExtension(&cache, none, 3, ""));
    ASSERT_TRUE(AddExtension(&cache, htm, 4, nullptr));

    ASSERT_TRUE(FindExtension(&cache, txt, &icon, &name));
    EXPECT_EQ(icon, 7);
    EXPECT_STREQ(name, "txt file");
    EXPECT_EQ(cache.entries[0].typeName, 1u);   // the first name follows the reserved byte
    ASSERT_TRUE(FindExtension(&cache, html, &icon, &name));
    EXPECT_EQ(icon, 9);
    EXPECT_STREQ(name, "HTML Document");
    ASSERT_TRUE(FindExtension(&cache, none, &icon, &name));
    EXPECT_EQ(icon, 3);
    EXPECT_STREQ(name, "");
    EXPECT_EQ(cache.entries[2].typeName, 0u);                // empty names take offset 0
    ASSERT_TRUE(FindExtension(&cache, htm, &icon, &name));   // HTM is not a prefix match of HTML
    EXPECT_EQ(icon, 4);
    EXPECT_EQ(cache.entries[3].typeName, 0u);
}

TEST_F(ExtensionCacheTest, GrowsEntriesBy100AndThePoolBy500)
{
    const std::string name(79, 'n');
    for (int i = 0; i < 250; ++i) {
        char key[4] = {static_cast<char>('A' + i % 26), static_cast<char>('A' + i / 26), 0, 0};
        ASSERT_TRUE(AddExtension(&cache, key, i, name.c_str()));
    }
    EXPECT_EQ(cache.entryCount, 250u);
    EXPECT_EQ(cache.entryCapacity, 300u);
    EXPECT_EQ(cache.poolUsed, 1u + 250u * 80u);
    EXPECT_EQ(cache.poolSize % 500u, 0u);
    EXPECT_LT(cache.poolSize - cache.poolUsed, 500u);
    for (int i = 0; i < 250; ++i) {
        char key[4] = {static_cast<char>('A' + i % 26), static_cast<char>('A' + i / 26), 0, 0};
        std::int32_t icon = -1;
        const char* found = nullptr;
        ASSERT_TRUE(FindExtension(&cache, key, &icon, &found));
        EXPECT_EQ(icon, i);
        EXPECT_EQ(found, name);
    }
}

TEST_F(ExtensionCacheTest, AFailedGrowthLeavesTheCacheAsItWas)
{
    const std::string name(99, 'n');
    char key[4] = {'A', 0, 0, 0};
    for (int i = 0; i < 4; ++i) {
        key[1] = static_cast<char>('A' + i);
        ASSERT_TRUE(AddExtension(&cache, key, i, name.c_str()));
    }
    ASSERT_EQ(cache.poolUsed, 401u);
    failAfter = allocations;
    key[1] = 'Z';
    EXPECT_FALSE(AddExtension(&cache, key, 99, name.c_str()));   // needs pool growth
    EXPECT_EQ(cache.entryCount, 4u);
    EXPECT_EQ(cache.poolUsed, 401u);
    std::int32_t icon = -1;
    const char* found = nullptr;
    EXPECT_FALSE(FindExtension(&cache, key, &icon, &found));
    EXPECT_TRUE(AddExtension(&cache, key, 99, ""));   // fits without growth
    EXPECT_TRUE(FindExtension(&cache, key, &icon, &found));
    EXPECT_EQ(icon, 99);
}

TEST(ExtensionCache, InitWithoutMemoryFails)
{
    ExtensionCache cache;
    failAfter = 1;
    allocations = 0;
    EXPECT_FALSE(InitExtensionCache(&cache, CountingAllocate, std::free));
    EXPECT_EQ(cache.entries, nullptr);
    char key[4] = {'T', 0, 0, 0};
    EXPECT_FALSE(AddExtension(&cache, key, 1, "x"));
    failAfter = -1;
}
