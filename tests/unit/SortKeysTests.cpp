#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "filelist/rows/SortKeys.h"

TEST(ParseDecimal64, ReadsSignAndDigitsAndWraps)
{
    const struct {
        const char* text;
        std::int64_t value;
    } cases[] = {
        {nullptr, 0},
        {"", 0},
        {"abc", 0},
        {"-", 0},
        {"0", 0},
        {"977", 977},
        {"  \t 42 KB", 42},
        {"+17", 17},
        {"-17", -17},
        {"--17", 0},
        {"+-1", 0},
        {" - 5", 0},
        {"12a34", 12},
        {"\n5", 0},   // only blanks and tabs are skipped
        {"007", 7},
        {"9223372036854775807", INT64_MAX},
        {"9223372036854775808", INT64_MIN},
        {"18446744073709551615", -1},
        {"18446744073709551616", 0},
        {"-9223372036854775808", INT64_MIN},
        {"1048576", 1048576},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseDecimal64(c.text), c.value) << (c.text ? c.text : "(null)");
}

TEST(SizeSortKey, ParsesTheNumberBeforeTheSuffix)
{
    EXPECT_EQ(SizeSortKey(""), UINT64_MAX);
    EXPECT_EQ(SizeSortKey(nullptr), UINT64_MAX);
    EXPECT_EQ(SizeSortKey("1"), UINT64_MAX);
    EXPECT_EQ(SizeSortKey("12"), 0u);
    EXPECT_EQ(SizeSortKey("123"), 0u);
    EXPECT_EQ(SizeSortKey("0 KB"), 0u);
    EXPECT_EQ(SizeSortKey("2 KB"), 2u);
    EXPECT_EQ(SizeSortKey("5242880 KB"), 5242880u);
    EXPECT_EQ(SizeSortKey("-1 KB"), UINT64_MAX);   // used as unsigned
    EXPECT_EQ(SizeSortKey(std::string(400, '9').c_str()),
              static_cast<std::uint64_t>(ParseDecimal64(std::string(259, '9').c_str())));
}

namespace {

struct Row {
    std::string text;
    std::int32_t kind;
    std::uint64_t number;
};

// Sorts rows as the list does and returns their texts in the new order.
std::vector<std::string> Order(const std::vector<Row>& rows, SortComparator compare, std::int32_t direction)
{
    std::vector<SortKey> keys(rows.size());
    std::vector<SortKey*> order;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        keys[i].kind = rows[i].kind;
        if (compare == CompareText)
            SetKeyText(&keys[i], rows[i].text.c_str());
        else
            keys[i].key = rows[i].number;
        order.push_back(&keys[i]);
    }
    SortKeyOrder(order.data(), order.size(), compare, direction);
    std::vector<std::string> texts;
    for (SortKey* key : order)
        texts.push_back(rows[static_cast<std::size_t>(key - keys.data())].text);
    return texts;
}

using Texts = std::vector<std::string>;

// Sub-folders "b" and "A", files "c.txt" (1 KB) and "B.txt" (2 KB), in enumeration order.
const std::vector<Row> folderRows = {
    {"c.txt", File, 1}, {"..", ParentFolder, UINT64_MAX}, {"b", Folder, UINT64_MAX},
    {"B.txt", File, 2}, {"A", Folder, UINT64_MAX},
};

}   // namespace

TEST(CompareText, ParentFirstThenFoldersThenFiles)
{
    EXPECT_EQ(Order(folderRows, CompareText, 1), (Texts{"..", "A", "b", "B.txt", "c.txt"}));
    EXPECT_EQ(Order(folderRows, CompareText, -1), (Texts{"..", "c.txt", "B.txt", "b", "A"}));
    std::vector<Row> toDrives = folderRows;
    toDrives[1].kind = ParentToDrives;
    EXPECT_EQ(Order(toDrives, CompareText, -1), (Texts{"..", "c.txt", "B.txt", "b", "A"}));
}

TEST(CompareText, FoldsOnlyAToZOntoLowerCaseAndComparesUnsigned)
{
    const std::vector<Row> rows = {
        {"b", File, 0},    {"_x", File, 0}, {"A", File, 0}, {"\xe4", File, 0}, {"Z", File, 0},
        {"\xc4", File, 0}, {"ab", File, 0}, {"[", File, 0}, {"a", File, 0},
    };
    // '[' (0x5B) and '_' (0x5F) sort before the letters because letters fold to lower case;
    // bytes from 0x80 on sort after them.
    EXPECT_EQ(Order(rows, CompareText, 1), (Texts{"[", "_x", "A", "a", "ab", "b", "Z", "\xc4", "\xe4"}));
    SortKey upper{0, File}, lower{0, File};
    SetKeyText(&upper, "README.TXT");
    SetKeyText(&lower, "readme.txt");
    EXPECT_EQ(CompareText(&upper, &lower, 1), 0);
    EXPECT_EQ(CompareText(&upper, &lower, -1), 0);
}

TEST(CompareText, RulesBetweenKinds)
{
    SortKey parent{0, ParentFolder}, toDrives{0, ParentToDrives}, folder{0, Folder}, file{0, File},
        documents{0, MyDocuments}, drive{0, 2}, drive32{0, 32};
    SetKeyText(&parent, "..");
    SetKeyText(&toDrives, "..");
    SetKeyText(&folder, "z");
    SetKeyText(&file, "a");
    SetKeyText(&documents, "Documents");
    SetKeyText(&drive, " (C:)");
    SetKeyText(&drive32, "~");
    for (std::int32_t d : {1, -1}) {
        EXPECT_EQ(CompareText(&parent, &folder, d), -1);
        EXPECT_EQ(CompareText(&folder, &toDrives, d), 1);
        EXPECT_EQ(CompareText(&folder, &file, d), -d);
        EXPECT_EQ(CompareText(&file, &folder, d), d);
        EXPECT_EQ(CompareText(&documents, &file, d), d);          // both above 32, not a folder
        EXPECT_LT(CompareText(&drive, &documents, d) * d, 0);     // a drive: by text
        EXPECT_LT(CompareText(&documents, &drive32, d) * d, 0);   // 32 counts as a drive
    }
}

TEST(CompareNumber, SizesThenFoldersWithParentFirst)
{
    // 1 KB shown twice compares equal; 2 KB (1025 bytes) after both.
    const std::vector<Row> rows = {
        {"b", Folder, UINT64_MAX}, {"big", File, 2},          {"..", ParentFolder, UINT64_MAX},
        {"one", File, 1},          {"A", Folder, UINT64_MAX}, {"oneAgain", File, 1},
        {"zero", File, 0},
    };
    EXPECT_EQ(Order(rows, CompareNumber, 1), (Texts{"..", "zero", "one", "oneAgain", "big", "b", "A"}));
    EXPECT_EQ(Order(rows, CompareNumber, -1), (Texts{"..", "b", "A", "big", "one", "oneAgain", "zero"}));

    SortKey parent{UINT64_MAX, ParentFolder}, otherParent{0, ParentFolder}, file{5, File};
    EXPECT_EQ(CompareNumber(&parent, &otherParent, 1), 0);
    EXPECT_EQ(CompareNumber(&parent, &file, -1), -1);
    EXPECT_EQ(CompareNumber(&file, &parent, -1), 1);
    SortKey one{1, File}, same{1, Folder};
    EXPECT_EQ(CompareNumber(&one, &same, 1), 0);   // no folder rule
}

TEST(CompareTime, FoldersBeforeFilesAscendingAndDrivesEqual)
{
    const std::uint64_t early = 0x01D0000000000000ull, late = 0x81D0000000000000ull;   // compared unsigned
    const std::vector<Row> rows = {
        {"late.txt", File, late},   {"A", Folder, late},  {"..", ParentToDrives, 0},
        {"early.txt", File, early}, {"b", Folder, early},
    };
    EXPECT_EQ(Order(rows, CompareTime, 1), (Texts{"..", "b", "A", "early.txt", "late.txt"}));
    EXPECT_EQ(Order(rows, CompareTime, -1), (Texts{"..", "late.txt", "early.txt", "A", "b"}));

    SortKey drive{late, 3}, file{early, File}, documents{early, MyDocuments}, parent{0, ParentFolder};
    EXPECT_EQ(CompareTime(&drive, &file, 1), 0);
    EXPECT_EQ(CompareTime(&file, &drive, -1), 0);
    EXPECT_EQ(CompareTime(&parent, &drive, 1), -1);
    EXPECT_EQ(CompareTime(&drive, &parent, -1), 1);
    EXPECT_EQ(CompareTime(&documents, &file, -1), -1);   // not a folder: d
}

TEST(CompareDriveOrder, DrivesByIndexThenDocuments)
{
    std::vector<std::intptr_t> values = {25, MyDocuments, 2, 0, 3};
    auto sorted = [&](std::int32_t d) {
        std::vector<std::intptr_t> v = values;
        std::stable_sort(v.begin(), v.end(),
                         [d](std::intptr_t a, std::intptr_t b) { return CompareDriveOrder(a, b, d) < 0; });
        return v;
    };
    EXPECT_EQ(sorted(1), (std::vector<std::intptr_t>{0, 2, 3, 25, MyDocuments}));
    EXPECT_EQ(sorted(-1), (std::vector<std::intptr_t>{MyDocuments, 25, 3, 2, 0}));
    EXPECT_EQ(CompareDriveOrder(4, 4, -1), 0);
    EXPECT_EQ(CompareDriveOrder(-1, 4, 1), -1);   // compared signed
}

namespace {

ControlRecord RecordWithColumns(std::initializer_list<std::uint8_t> kinds, int sortColumn, int direction,
                                const char* folder)
{
    ControlRecord record = {};
    for (std::uint8_t kind : kinds)
        record.columnKinds[record.columnCount++] = kind;
    record.sortColumn = sortColumn;
    record.sortDirection = direction;
    std::snprintf(record.folder, sizeof record.folder, "%s", folder);
    return record;
}

}   // namespace

TEST(PlanSort, ChoosesTheKeyByColumnKindAndView)
{
    const std::initializer_list<std::uint8_t> standard = {ColumnName, ColumnSize, ColumnType, ColumnModified};
    const struct {
        ControlRecord record;
        SortMethod method;
        int nameColumn;
    } cases[] = {
        {RecordWithColumns(standard, 0, 1, "C:\\Data\\"), SortMethod::Text, -1},
        {RecordWithColumns(standard, 0, -1, ""), SortMethod::DriveOrder, -1},
        {RecordWithColumns(standard, 1, 1, ""), SortMethod::Size, -1},   // drive list by Size: keys
        {RecordWithColumns(standard, 2, 1, ""), SortMethod::Text, -1},
        {RecordWithColumns(standard, 1, -1, "C:\\"), SortMethod::Size, -1},
        {RecordWithColumns(standard, 3, 1, "C:\\"), SortMethod::Date, 0},
        {RecordWithColumns({ColumnSize, ColumnCreated, ColumnName, ColumnName}, 1, 1, "C:\\"), SortMethod::Date, 2},
        {RecordWithColumns({ColumnAttributes, ColumnCustom}, 1, 1, "C:\\"), SortMethod::Text, -1},
        // a date column without a Name column leaves the order as it is
        {RecordWithColumns({ColumnSize, ColumnAccessed}, 1, 1, "C:\\"), SortMethod::None, -1},
        {RecordWithColumns(standard, 0, 0, "C:\\"), SortMethod::None, -1},   // unsorted
        {RecordWithColumns(standard, 4, 1, "C:\\"), SortMethod::None, -1},   // past the columns
        {RecordWithColumns(standard, -1, 1, "C:\\"), SortMethod::None, -1},
        {RecordWithColumns({ColumnName, 1}, 1, 1, "C:\\"), SortMethod::None, -1},   // kind without comparator
    };
    for (const auto& c : cases) {
        SortPlan plan = PlanSort(c.record);
        EXPECT_EQ(plan.method, c.method) << "column " << c.record.sortColumn << " folder " << c.record.folder;
        if (plan.method == SortMethod::Date) {
            EXPECT_EQ(plan.nameColumn, c.nameColumn);
        }
        if (plan.method != SortMethod::None) {
            EXPECT_EQ(plan.keyColumn, c.record.sortColumn);
        }
    }
}

namespace {

// count keys with few distinct values and kinds (folders and files mixed, ".." somewhere), so
// that equal keys are common and the kind rules take part.
std::vector<SortKey> MixedKeys(std::size_t count, unsigned seed)
{
    std::vector<SortKey> keys(count);
    for (std::size_t i = 0; i < count; ++i) {
        seed = seed * 1103515245u + 12345u;
        keys[i].key = (seed >> 16) % 7;
        keys[i].kind = (seed >> 8) % 5 == 0 ? Folder : File;
    }
    if (count > 3)
        keys[count / 3].kind = ParentFolder;
    return keys;
}

}   // namespace

TEST(SortKeyOrder, SameOrderAsAStableSortForEveryLengthAndScratch)
{
    // Lengths around the insertion runs (16) and the merge widths, with and without a scratch.
    const std::size_t lengths[] = {0, 1, 2, 15, 16, 17, 31, 32, 33, 47, 64, 65, 100, 257, 1000, 4099};
    for (std::size_t count : lengths) {
        for (std::int32_t direction : {1, -1}) {
            for (bool withScratch : {false, true}) {
                std::vector<SortKey> keys = MixedKeys(count, static_cast<unsigned>(count) + 7u);
                std::vector<SortKey*> expected, actual, scratch(count);
                for (SortKey& key : keys) {
                    expected.push_back(&key);
                    actual.push_back(&key);
                }
                std::stable_sort(expected.begin(), expected.end(), [direction](const SortKey* a, const SortKey* b) {
                    return CompareNumber(a, b, direction) < 0;
                });
                SortKeyOrder(actual.data(), count, CompareNumber, direction, withScratch ? scratch.data() : nullptr);
                EXPECT_EQ(actual, expected) << count << " keys, direction " << direction
                                            << (withScratch ? ", caller's scratch" : ", own memory");
            }
        }
    }
}

TEST(SortKeyOrder, KeepsSortedAndReversedInputsStable)
{
    // Already sorted (each merge is skipped), reversed (each merge takes the right run first),
    // all equal (nothing moves).
    for (std::size_t count : {40u, 1000u}) {
        std::vector<SortKey> ascending(count), descending(count), equal(count);
        for (std::size_t i = 0; i < count; ++i) {
            ascending[i] = {i / 3, File};
            descending[i] = {(count - i) / 3, File};
            equal[i] = {5, File};
        }
        for (std::vector<SortKey>* keys : {&ascending, &descending, &equal}) {
            std::vector<SortKey*> order;
            for (SortKey& key : *keys)
                order.push_back(&key);
            SortKeyOrder(order.data(), count, CompareNumber, 1);
            for (std::size_t i = 1; i < count; ++i) {
                ASSERT_LE(order[i - 1]->key, order[i]->key) << "at " << i << " of " << count;
                if (order[i - 1]->key == order[i]->key) {
                    ASSERT_LT(order[i - 1], order[i]) << "equal keys keep their order, at " << i << " of " << count;
                }
            }
        }
    }
}
