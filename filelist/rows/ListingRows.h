// The rows a file list shows: their entry data, their texts in one pool and their display
// order, which starts as the listing order and is sorted in place. A fill gathers them, then
// hands them to the control's record; the owner-data list view asks for their texts as it
// paints. Pure; user-interface thread only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include "filelist/ControlRecord.h"
#include "filelist/FileListTypes.h"
#include "filelist/rows/SortKeys.h"

// Listing order: "..", the folders, the files; drives and the documents row stand alone.
enum RowGroup : std::uint8_t { ParentGroup, FolderGroup, FileGroup, OtherGroup };

// A row's icon: final, or its type's while the file's own is not yet known (not asked for yet,
// or asked for and on its way).
enum IconState : std::uint8_t { IconKnown, OwnIconUnasked, OwnIconAsked };

// A row's type name is an offset into the rows' own pool when this bit is set, else an offset
// into the extension cache's typeNamePool (which may move while the fill adds to it).
constexpr std::uint32_t TypeInNamePool = 0x80000000u;

// A row's entry data; the creation and last-access times are kept beside the rows, only for
// lists that show them (ListingRows::KeepCreatedAndAccessed).
struct ListingRow {
    std::uint64_t size;
    std::uint64_t written;   // last write, UTC file time
    std::uint32_t attributes;
    std::uint32_t name;   // offset into the name pool
    std::uint32_t typeName;
    std::int32_t icon;
    std::int32_t kind;     // ItemKind
    std::uint32_t shown;   // 1 + offset into the shown-name pool; 0: the name is what is shown
    RowGroup group;
    IconState iconState;
};

// Widens a row's name into out (outCount characters with the NUL); returns the length.
using WidenText = std::size_t (*)(const char* text, char16_t* out, std::size_t outCount);

// All memory of one fill; nothing is allocated per row (the arrays grow by doubling).
class ListingRows {
public:
    ListingRows() = default;
    ListingRows(const ListingRows&) = delete;
    ListingRows& operator=(const ListingRows&) = delete;
    ~ListingRows();

    // nullptr when memory cannot be had (the rows so far stay).
    ListingRow* Append(std::int32_t kind, RowGroup group, std::int32_t icon, std::string_view name);
    bool AddText(std::string_view text, std::uint32_t* offset);   // into the name pool, with its NUL
    void SetTypeName(ListingRow* row, const char* typeName, const char* typeNamePool, std::size_t poolUsed);
    // The name to show when it differs from the row's name (which is then the entry's short
    // form, the one that opens); false without memory (the row then shows its name).
    bool SetShownName(ListingRow* row, std::u16string_view text);
    // Gives the row another name; false without memory (the row keeps its name).
    bool SetName(ListingRow* row, std::string_view name);
    ListingRow* PoolRow(std::size_t index) { return &rows[index]; }   // index < PoolCount()

    // Before the first Append: the rows keep their creation and last-access times too.
    void KeepCreatedAndAccessed() { keepTimes = true; }
    bool KeepsCreatedAndAccessed() const { return keepTimes; }
    // Without kept times (or memory for them) nothing is stored and both read as 0.
    void SetCreatedAndAccessed(const ListingRow* row, std::uint64_t created, std::uint64_t accessed);
    std::uint64_t Created(const ListingRow& row) const { return times ? times[2 * IndexOf(row)] : 0; }
    std::uint64_t Accessed(const ListingRow& row) const { return times ? times[2 * IndexOf(row) + 1] : 0; }

    bool BuildOrder();   // order = the listing order; false without memory
    const char* Name(const ListingRow& row) const { return names + row.name; }
    const char* TypeName(const ListingRow& row, const char* typeNamePool) const;
    const char16_t* ShownName(const ListingRow& row) const { return row.shown ? shownNames + row.shown - 1 : nullptr; }
    bool HasShownNames() const { return shownUsed > 0; }

    // Rows shown: the order's length (0 until BuildOrder).
    std::size_t Count() const { return order ? shown : 0; }
    std::size_t PoolCount() const { return count; }   // rows gathered, shown or not
    const ListingRow& Row(std::size_t i) const { return rows[i]; }
    ListingRow& Row(std::size_t i) { return rows[i]; }
    const ListingRow& RowInOrder(std::size_t i) const { return rows[order[i]]; }
    // The row at display position `position`; nullptr when no row is shown there.
    const ListingRow* AtPosition(std::int64_t position) const
    {
        return position >= 0 && static_cast<std::uint64_t>(position) < Count()
            ? &rows[order[static_cast<std::size_t>(position)]]
            : nullptr;
    }
    std::uint32_t RowIndexAt(std::size_t i) const { return order[i]; }   // display position -> row
    // Takes the row at display position i out of the order (its data stays in the pool).
    void RemoveFromOrder(std::size_t i);
    // Gives back the memory that doubling left unused.
    void ShrinkToFit();
    void Swap(ListingRows& other);

private:
    friend bool OrderListingRows(ListingRows&, const ControlRecord&, const char*, WidenText);
    std::size_t IndexOf(const ListingRow& row) const { return static_cast<std::size_t>(&row - rows); }
    ListingRow* rows = nullptr;
    std::size_t count = 0;   // rows in the pool
    std::size_t shown = 0;   // entries of order
    std::size_t rowCapacity = 0;
    char* names = nullptr;
    std::size_t namesUsed = 0;
    std::size_t nameCapacity = 0;
    std::uint32_t* order = nullptr;
    char16_t* shownNames = nullptr;
    std::size_t shownUsed = 0;
    std::size_t shownCapacity = 0;
    bool keepTimes = false;
    std::uint64_t* times = nullptr;   // created and accessed of each row, in pairs
    std::size_t timesCapacity = 0;    // rows' pairs that times holds
};

// Sorts the display order by the record's sort column and direction (PlanSort decides how) with
// the comparators of SortKeys.h; stable, so rows with equal keys keep their present order. True
// when the order is final: sorted, or left as it is because a date sort has no Name column.
// False, with the order unchanged, when there is nothing to sort by (no direction, a sort
// column outside the columns, a kind without a comparator) or no memory.
// When some rows show a name of their own, the Name column compares the names shown, all
// widened by widen (without it, the rows' names).
bool OrderListingRows(ListingRows& rows, const ControlRecord& record, const char* typeNamePool,
                      WidenText widen = nullptr);

// The text of a cell that is not a date, by column kind; "" when the row has none. Valid until
// the next call with the same scratch buffer.
const char* ListingCellText(const ListingRows& rows, const ListingRow& row, std::uint8_t columnKind,
                            const char* typeNamePool, char* scratch, std::size_t scratchSize);

inline bool IsListedEntry(const ListingRow& row)
{
    return row.kind == Folder || row.kind == File;
}

// What tells an entry apart from the others of its folder: its name, or for an entry without one
// (the empty name) the name it shows, as its UTF-16 units after a 0x01 byte, which no file name
// holds. Points into name or scratch.
constexpr std::size_t RowIdentitySize = 1 + 2 * PathBufferSize;
std::string_view RowIdentity(const char* name, const char16_t* shown, char* scratch, std::size_t scratchSize);
inline std::string_view RowIdentity(const ListingRows& rows, const ListingRow& row, char* scratch,
                                    std::size_t scratchSize)
{
    return RowIdentity(rows.Name(row), rows.ShownName(row), scratch, scratchSize);
}

// folder followed by name into out (PathBufferSize bytes); false, out untouched, when the
// result would pass 259 characters.
bool JoinPath(const char* folder, std::string_view name, char* out);
// "." or ".." (narrow or wide names).
template <typename Unit> bool IsDotEntry(const Unit* name)
{
    return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}
