#include "filelist/rows/ListingRows.h"
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t DirectoryAttribute = 0x10;
constexpr std::uint32_t ArchiveAttribute = 0x20;

struct Entry {
    const char* name;
    std::int32_t kind;
    std::uint64_t size = 0;
    std::uint64_t written = 0;
    std::uint32_t attributes = 0;
    const char* type = "";
};

RowGroup GroupOf(std::int32_t kind)
{
    if (kind == ParentFolder || kind == ParentToDrives)
        return ParentGroup;
    if (kind == Folder)
        return FolderGroup;
    return kind == File ? FileGroup : OtherGroup;
}

void Fill(ListingRows& rows, const std::vector<Entry>& entries)
{
    for (const Entry& e : entries) {
        ListingRow* row = rows.Append(e.kind, GroupOf(e.kind), 0, e.name);
        ASSERT_NE(row, nullptr);
        row->size = e.size;
        row->written = e.written;
        row->attributes = e.attributes;
        rows.SetTypeName(row, e.type, nullptr, 0);
    }
    ASSERT_TRUE(rows.BuildOrder());
}

ControlRecord Record(const char* folder, std::int32_t sortColumn, std::int32_t direction)
{
    ControlRecord record{};
    std::strcpy(record.folder, folder);
    const std::uint8_t kinds[] = {ColumnName, ColumnSize, ColumnType, ColumnModified, ColumnAttributes};
    record.columnCount = 5;
    std::memcpy(record.columnKinds, kinds, sizeof kinds);
    record.sortColumn = sortColumn;
    record.sortDirection = direction;
    return record;
}

std::vector<std::string> Names(const ListingRows& rows)
{
    std::vector<std::string> names;
    for (std::size_t i = 0; i < rows.Count(); ++i)
        names.push_back(rows.Name(rows.RowInOrder(i)));
    return names;
}

using Names_t = std::vector<std::string>;

// Found by enumeration in this order: files and folders mixed, ".." first.
const std::vector<Entry> folderEntries = {
    {"..", ParentFolder},
    {"c.txt", File, 1025, 30, ArchiveAttribute, "txt file"},
    {"b", Folder, 0, 10, DirectoryAttribute},
    {"B.txt", File, 1, 20, ArchiveAttribute | 0x1, "txt file"},
    {"A", Folder, 0, 40, DirectoryAttribute | ArchiveAttribute},
    {"d.doc", File, 1024, 5, 0, "doc file"},
};

TEST(ListingRows, ListingOrderGroupsParentFoldersFilesKeepingFoundOrder)
{
    ListingRows rows;
    Fill(rows, folderEntries);
    EXPECT_EQ(Names(rows), (Names_t{"..", "b", "A", "c.txt", "B.txt", "d.doc"}));
}

TEST(ListingRows, OrdersAsTheListViewSortWould)
{
    struct Case {
        std::int32_t column;
        std::int32_t direction;
        Names_t expected;
    };
    const Case cases[] = {
        {0, 1, {"..", "A", "b", "B.txt", "c.txt", "d.doc"}},
        {0, -1, {"..", "d.doc", "c.txt", "B.txt", "b", "A"}},
        // B.txt and d.doc both show 1 KB: equal keys keep their listing order; folders last
        {1, 1, {"..", "B.txt", "d.doc", "c.txt", "b", "A"}},
        {1, -1, {"..", "b", "A", "c.txt", "B.txt", "d.doc"}},
        {2, 1, {"..", "b", "A", "d.doc", "c.txt", "B.txt"}},
        {3, 1, {"..", "b", "A", "d.doc", "B.txt", "c.txt"}},
        {3, -1, {"..", "c.txt", "B.txt", "d.doc", "A", "b"}},
        // attribute letters: the folders first ("D" < "DA"), then the files ("" < "A" < "RA")
        {4, 1, {"..", "b", "A", "d.doc", "c.txt", "B.txt"}},
    };
    for (const Case& c : cases) {
        ListingRows rows;
        Fill(rows, folderEntries);
        EXPECT_TRUE(OrderListingRows(rows, Record("C:\\x\\", c.column, c.direction), nullptr));
        EXPECT_EQ(Names(rows), c.expected) << "column " << c.column << " direction " << c.direction;
    }
}

// Widens code page 1252's Latin-1 range byte by byte, as the platform would.
std::size_t WidenLatin1(const char* text, char16_t* out, std::size_t outCount)
{
    std::size_t length = 0;
    for (; text[length] && length + 1 < outCount; ++length)
        out[length] = static_cast<unsigned char>(text[length]);
    out[length] = 0;
    return length;
}

TEST(ListingRows, NamesShownWideSortWithTheNarrowNamesAsShown)
{
    // name, shown name (or none), kind; ASCII names, names with bytes above 0x7F and shown names mix
    struct Row {
        const char* name;
        const char16_t* shown;
        std::int32_t kind;
    };
    const Row entries[] = {
        {"..", nullptr, ParentFolder},   {"OMEGA~1.TXT", u"\u03A9mega.txt", File}, {"b.txt", nullptr, File},
        {"\xC4pfel.txt", nullptr, File}, {"ALPHA~1.TXT", u"alpha2.txt", File},     {"A.txt", nullptr, File},
        {"Zeta", nullptr, Folder},       {"ETA~1", u"\u0397ta", Folder},           {"\xE9t\xE9", nullptr, File},
    };
    ListingRows rows;
    for (const Row& e : entries) {
        ListingRow* row = rows.Append(e.kind, GroupOf(e.kind), 0, e.name);
        ASSERT_NE(row, nullptr);
        if (e.shown) {
            ASSERT_TRUE(rows.SetShownName(row, e.shown));
        }
    }
    ASSERT_TRUE(rows.BuildOrder());
    EXPECT_TRUE(OrderListingRows(rows, Record("C:\\x\\", 0, 1), nullptr, WidenLatin1));
    EXPECT_EQ(
        Names(rows),
        (Names_t{"..", "Zeta", "ETA~1", "A.txt", "ALPHA~1.TXT", "b.txt", "\xC4pfel.txt", "\xE9t\xE9", "OMEGA~1.TXT"}));
    EXPECT_TRUE(OrderListingRows(rows, Record("C:\\x\\", 0, -1), nullptr, WidenLatin1));
    EXPECT_EQ(
        Names(rows),
        (Names_t{"..", "OMEGA~1.TXT", "\xE9t\xE9", "\xC4pfel.txt", "b.txt", "ALPHA~1.TXT", "A.txt", "ETA~1", "Zeta"}));
}

TEST(ListingRows, CreatedAndAccessedTimesOnlyWhenKeptAndThroughGrowth)
{
    ListingRows kept;
    kept.KeepCreatedAndAccessed();
    ListingRows plain;
    const int count = 1000;   // past several doublings of the rows
    for (int i = 0; i < count; ++i) {
        std::string name = "f" + std::to_string(i);
        for (ListingRows* rows : {&kept, &plain}) {
            ListingRow* row = rows->Append(File, FileGroup, 0, name);
            ASSERT_NE(row, nullptr);
            rows->SetCreatedAndAccessed(row, 5000 - i, 7000 + i);
        }
    }
    kept.ShrinkToFit();
    for (int i = 0; i < count; i += 97) {
        EXPECT_EQ(kept.Created(kept.Row(i)), static_cast<std::uint64_t>(5000 - i));
        EXPECT_EQ(kept.Accessed(kept.Row(i)), static_cast<std::uint64_t>(7000 + i));
        EXPECT_EQ(plain.Created(plain.Row(i)), 0u);
    }
    ASSERT_TRUE(kept.BuildOrder());
    ControlRecord record = Record("C:\\x\\", 0, 1);
    record.columnKinds[0] = ColumnCreated;
    record.columnKinds[1] = ColumnName;
    ASSERT_TRUE(OrderListingRows(kept, record, nullptr));
    EXPECT_EQ(kept.Name(kept.RowInOrder(0)), std::string("f999"));   // the oldest first
}

TEST(ListingRows, DriveListByNameFollowsTheRowKinds)
{
    const std::vector<Entry> drives = {{" (C:)", 2}, {" (Z:)", 25}, {"Documents", MyDocuments}, {" (A:)", 0}};
    ListingRows ascending;
    Fill(ascending, drives);
    EXPECT_TRUE(OrderListingRows(ascending, Record("", 0, 1), nullptr));
    EXPECT_EQ(Names(ascending), (Names_t{" (A:)", " (C:)", " (Z:)", "Documents"}));
    ListingRows descending;
    Fill(descending, drives);
    EXPECT_TRUE(OrderListingRows(descending, Record("", 0, -1), nullptr));
    EXPECT_EQ(Names(descending), (Names_t{"Documents", " (Z:)", " (C:)", " (A:)"}));
}

TEST(ListingRows, SortsThatAreNotDoneHereOrLeaveTheOrder)
{
    ControlRecord noNameColumn = Record("C:\\x\\", 1, 1);
    noNameColumn.columnKinds[0] = ColumnCustom;
    noNameColumn.sortColumn = 3;   // Modified, but no Name column to look the files up by
    ListingRows rows;
    Fill(rows, folderEntries);
    EXPECT_TRUE(OrderListingRows(rows, noNameColumn, nullptr)) << "the order is final";
    EXPECT_EQ(Names(rows), (Names_t{"..", "b", "A", "c.txt", "B.txt", "d.doc"}));

    ControlRecord outside = Record("C:\\x\\", 7, 1);   // past the last column
    ListingRows other;
    Fill(other, folderEntries);
    EXPECT_FALSE(OrderListingRows(other, outside, nullptr)) << "left to the list view's sort";
}

TEST(ListingRows, CellTextsByColumnKind)
{
    ListingRows rows;
    Fill(rows, folderEntries);
    char scratch[PathBufferSize];
    struct Case {
        std::size_t row;   // in listing order
        std::uint8_t kind;
        const char* expected;
    };
    const Case cases[] = {
        {0, ColumnName, ".."},   {0, ColumnSize, ""},         {0, ColumnAttributes, ""},   {1, ColumnName, "b"},
        {1, ColumnSize, ""},     {1, ColumnType, ""},         {1, ColumnAttributes, "D"},  {2, ColumnAttributes, "DA"},
        {3, ColumnSize, "2 KB"}, {3, ColumnType, "txt file"}, {4, ColumnAttributes, "RA"}, {5, ColumnSize, "1 KB"},
        {5, ColumnCustom, ""},   {5, ColumnModified, ""},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(ListingCellText(rows, rows.RowInOrder(c.row), c.kind, nullptr, scratch, sizeof scratch),
                     c.expected)
            << "row " << c.row << " kind " << int(c.kind);
}

TEST(ListingRows, DriveAndDocumentsRowsHaveOnlyTheirName)
{
    ListingRows rows;
    Fill(rows,
         {{"Local Disk (C:)", 2, 0, 0, DirectoryAttribute}, {"Documents", MyDocuments, 0, 0, DirectoryAttribute}});
    char scratch[PathBufferSize];
    const char* names[] = {"Local Disk (C:)", "Documents"};
    const std::uint8_t empty[] = {ColumnSize, ColumnType, ColumnAttributes, ColumnCustom};
    for (std::size_t i = 0; i < rows.Count(); ++i) {
        EXPECT_STREQ(ListingCellText(rows, rows.RowInOrder(i), ColumnName, nullptr, scratch, sizeof scratch), names[i]);
        for (std::uint8_t kind : empty)
            EXPECT_STREQ(ListingCellText(rows, rows.RowInOrder(i), kind, nullptr, scratch, sizeof scratch), "")
                << names[i] << " kind " << int(kind);
        EXPECT_FALSE(IsListedEntry(rows.RowInOrder(i))) << "no date texts for " << names[i];
    }
}

TEST(ListingRows, TypeNamesFromTheCachePoolStayValidWhenThePoolMoves)
{
    char pool[] = "\0txt file\0doc file";
    ListingRows rows;
    ListingRow* row = rows.Append(File, FileGroup, 0, "a.doc");
    rows.SetTypeName(row, pool + 10, pool, sizeof pool);
    char moved[sizeof pool];
    std::memcpy(moved, pool, sizeof pool);
    std::memset(pool, 'x', sizeof pool - 1);
    EXPECT_STREQ(rows.TypeName(rows.Row(0), moved), "doc file") << "kept as an offset";

    const char* outside = "exe file";
    rows.SetTypeName(row, outside, moved, sizeof moved);
    EXPECT_STREQ(rows.TypeName(rows.Row(0), moved), "exe file") << "copied";
}

TEST(JoinPath, JoinsWithinTheBufferOnly)
{
    std::string folder = "C:\\" + std::string(250, 'f') + "\\";   // 254 characters
    char out[PathBufferSize] = "untouched";
    EXPECT_TRUE(JoinPath(folder.c_str(), "abcde", out));
    EXPECT_EQ(std::strlen(out), 259u);
    std::strcpy(out, "untouched");
    EXPECT_FALSE(JoinPath(folder.c_str(), "abcdef", out)) << "260 characters do not fit";
    EXPECT_STREQ(out, "untouched");
    EXPECT_FALSE(JoinPath(folder.c_str(), std::string(5000, 'n'), out));
}

TEST(JoinPath, DotEntries)
{
    EXPECT_TRUE(IsDotEntry("."));
    EXPECT_TRUE(IsDotEntry(".."));
    EXPECT_FALSE(IsDotEntry("..."));
    EXPECT_FALSE(IsDotEntry(".git"));
    EXPECT_FALSE(IsDotEntry("a"));
}

}   // namespace
