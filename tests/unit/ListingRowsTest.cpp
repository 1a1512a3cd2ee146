#include "filelist/rows/ListingRows.h"
#include <gtest/gtest.h>
#include <algorithm>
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
    std::uint64_t created = 0;
    std::uint64_t accessed = 0;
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
    rows.KeepCreatedAndAccessed();
    for (const Entry& e : entries) {
        ListingRow* row = rows.Append(e.kind, GroupOf(e.kind), 0, e.name);
        ASSERT_NE(row, nullptr);
        row->size = e.size;
        row->written = e.written;
        row->attributes = e.attributes;
        rows.SetCreatedAndAccessed(row, e.created, e.accessed);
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

TEST(ListingRows, OrdersByEachColumnBothWays)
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
    for (std::int32_t column = 1; column < 4; ++column)
        for (std::int32_t direction : {1, -1}) {
            ListingRows other;
            Fill(other, drives);
            OrderListingRows(other, Record("", column, direction), nullptr);
            EXPECT_EQ(Names(other), (Names_t{" (C:)", " (Z:)", "Documents", " (A:)"}))
                << "column " << column << " direction " << direction << " leaves the listing order";
        }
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
    EXPECT_FALSE(OrderListingRows(other, outside, nullptr)) << "nothing to sort by";
    EXPECT_EQ(Names(other), (Names_t{"..", "b", "A", "c.txt", "B.txt", "d.doc"}));

    ControlRecord unknownKind = Record("C:\\x\\", 0, 1);
    unknownKind.columnKinds[0] = 9;   // not a column kind
    ListingRows third;
    Fill(third, folderEntries);
    EXPECT_FALSE(OrderListingRows(third, unknownKind, nullptr));
    EXPECT_EQ(Names(third), (Names_t{"..", "b", "A", "c.txt", "B.txt", "d.doc"}));
}

// Every column kind of a folder view, from a fresh listing and from an order a sort left, against
// a reference written plainly here: ".." rows first; ascending, the folders and then the files,
// each group by its key; descending, the files and then the folders, each from the largest key.
// Size has no folder rule: folders have no size, so they follow every file ascending and precede
// them descending. Texts compare with A-Z folded onto a-z, bytes unsigned. Equal keys keep the
// order the rows had.
namespace reference {

const std::uint8_t allKinds[] = {ColumnCustom,     ColumnName,    ColumnSize,     ColumnType,
                                 ColumnAttributes, ColumnCreated, ColumnModified, ColumnAccessed};

ControlRecord AllColumns(std::int32_t sortColumn, std::int32_t direction)
{
    ControlRecord record{};
    std::strcpy(record.folder, "C:\\x\\");
    record.columnCount = sizeof allKinds;
    std::memcpy(record.columnKinds, allKinds, sizeof allKinds);
    record.sortColumn = sortColumn;
    record.sortDirection = direction;
    return record;
}

std::string Folded(const char* text)
{
    std::string folded(text);
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return folded;
}

// Less-than of two rows' keys in a column of this kind.
bool KeyLess(const ListingRows& rows, const ListingRow& a, const ListingRow& b, std::uint8_t kind)
{
    char scratchA[64], scratchB[64];
    switch (kind) {
    case ColumnSize:
        return std::stoull(ListingCellText(rows, a, kind, nullptr, scratchA, sizeof scratchA)) <
            std::stoull(ListingCellText(rows, b, kind, nullptr, scratchB, sizeof scratchB));
    case ColumnCreated:
        return rows.Created(a) < rows.Created(b);
    case ColumnModified:
        return a.written < b.written;
    case ColumnAccessed:
        return rows.Accessed(a) < rows.Accessed(b);
    default: {
        std::string x = Folded(ListingCellText(rows, a, kind, nullptr, scratchA, sizeof scratchA));
        std::string y = Folded(ListingCellText(rows, b, kind, nullptr, scratchB, sizeof scratchB));
        return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(), [](char p, char q) {
            return static_cast<unsigned char>(p) < static_cast<unsigned char>(q);
        });
    }
    }
}

Names_t Order(const ListingRows& rows, std::uint8_t kind, std::int32_t direction)
{
    std::vector<const ListingRow*> parents, folders, files;
    for (std::size_t i = 0; i < rows.Count(); ++i) {
        const ListingRow& row = rows.RowInOrder(i);
        (row.kind == ParentFolder || row.kind == ParentToDrives ? parents
             : row.kind == Folder                               ? folders
                                                                : files)
            .push_back(&row);
    }
    auto byKey = [&](std::vector<const ListingRow*>& group) {
        std::stable_sort(group.begin(), group.end(), [&](const ListingRow* a, const ListingRow* b) {
            return direction > 0 ? KeyLess(rows, *a, *b, kind) : KeyLess(rows, *b, *a, kind);
        });
    };
    if (kind != ColumnSize)
        byKey(folders);
    byKey(files);
    const bool foldersFirst = kind == ColumnSize ? direction < 0 : direction > 0;
    std::vector<const ListingRow*> order = parents;
    const std::vector<const ListingRow*>& first = foldersFirst ? folders : files;
    const std::vector<const ListingRow*>& second = foldersFirst ? files : folders;
    order.insert(order.end(), first.begin(), first.end());
    order.insert(order.end(), second.begin(), second.end());
    Names_t names;
    for (const ListingRow* row : order)
        names.push_back(rows.Name(*row));
    return names;
}

// Names equal but for case, equal shown sizes (1 and 1024 bytes are both 1 KB), equal times,
// types and attributes shared, folders among the files.
const std::vector<Entry> entries = {
    {"zeta", Folder, 0, 50, DirectoryAttribute, "", 5, 9},
    {"Beta.txt", File, 10, 20, ArchiveAttribute, "txt file", 3, 3},
    {"..", ParentFolder},
    {"Alpha", Folder, 0, 50, DirectoryAttribute | 0x2, "", 1, 9},
    {"beta.TXT", File, 1024, 20, ArchiveAttribute | 0x1, "txt file", 3, 1},
    {"alpha.log", File, 3000, 70, 0, "log file", 8, 2},
    {"Gamma.doc", File, 1, 10, ArchiveAttribute, "doc file", 2, 7},
    {"beta", Folder, 0, 30, DirectoryAttribute, "", 4, 4},
    {"_under.txt", File, 7, 10, ArchiveAttribute, "txt file", 6, 5},
    {"9lives.dat", File, 2048, 90, 0x4, "DAT file", 7, 6},
    {"Epsilon.TXT", File, 1025, 40, ArchiveAttribute, "txt file", 9, 8},
};

}   // namespace reference

TEST(ListingRows, OrdersAsThePlainReference)
{
    struct Case {
        std::int32_t earlierColumn;   // -1: from the listing order
        std::int32_t earlierDirection;
        std::int32_t column;
        std::int32_t direction;
    };
    std::vector<Case> cases;
    for (std::int32_t column = 0; column < static_cast<std::int32_t>(sizeof reference::allKinds); ++column)
        for (std::int32_t direction : {1, -1})
            cases.push_back({-1, 0, column, direction});
    // ties broken by the order an earlier sort left
    cases.insert(cases.end(),
                 {{1, -1, 2, 1}, {2, 1, 3, -1}, {6, 1, 1, 1}, {4, -1, 2, -1}, {3, 1, 6, 1}, {7, -1, 5, 1}});
    for (const Case& c : cases) {
        ListingRows rows;
        Fill(rows, reference::entries);
        if (c.earlierColumn >= 0) {
            Names_t earlier = reference::Order(rows, reference::allKinds[c.earlierColumn], c.earlierDirection);
            ASSERT_TRUE(OrderListingRows(rows, reference::AllColumns(c.earlierColumn, c.earlierDirection), nullptr));
            ASSERT_EQ(Names(rows), earlier) << "column " << c.earlierColumn << " direction " << c.earlierDirection;
        }
        Names_t expected = reference::Order(rows, reference::allKinds[c.column], c.direction);
        EXPECT_TRUE(OrderListingRows(rows, reference::AllColumns(c.column, c.direction), nullptr));
        EXPECT_EQ(Names(rows), expected) << "column " << c.column << " direction " << c.direction << " after column "
                                         << c.earlierColumn << " direction " << c.earlierDirection;
    }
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
    EXPECT_STREQ(rows.TypeName(*row, moved), "doc file") << "kept as an offset";

    const char* outside = "exe file";
    rows.SetTypeName(row, outside, moved, sizeof moved);
    EXPECT_STREQ(rows.TypeName(*row, moved), "exe file") << "copied";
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
