// Cell texts of shown rows: the pure texts of ListingRows, and the date texts, formatted once
// per distinct local minute in a small cache. UI thread only; the list view asks for the texts
// of the cells it paints.
#include "filelist/rows/CellTextWin32.h"
#include <commctrl.h>
#include <cstring>
#include "filelist/FileListModuleWin32.h"
#include "filelist/rows/ColumnText.h"

static_assert(
    attributeLetters[0].mask == FILE_ATTRIBUTE_READONLY && attributeLetters[1].mask == FILE_ATTRIBUTE_HIDDEN &&
        attributeLetters[2].mask == FILE_ATTRIBUTE_SYSTEM && attributeLetters[3].mask == FILE_ATTRIBUTE_DIRECTORY &&
        attributeLetters[4].mask == FILE_ATTRIBUTE_ARCHIVE && attributeLetters[5].mask == FILE_ATTRIBUTE_NORMAL &&
        attributeLetters[6].mask == FILE_ATTRIBUTE_TEMPORARY && attributeLetters[7].mask == FILE_ATTRIBUTE_COMPRESSED &&
        attributeLetters[8].mask == FILE_ATTRIBUTE_OFFLINE && attributeLetters[9].mask == FILE_ATTRIBUTE_ENCRYPTED,
    "the attribute letters' bits are the platform's");

namespace {

constexpr std::uint64_t TicksPerMinute = 600000000ull;   // 100 ns units
constexpr std::size_t DateCacheEntries = 512;
constexpr std::size_t DateCacheTextSize = 64;

struct DateCacheEntry {
    std::uint64_t minute;
    std::uint32_t generation;   // 0 never matches: the cache is emptied by a new generation
    char text[DateCacheTextSize];
};
DateCacheEntry dateCache[DateCacheEntries];
std::uint32_t dateGeneration = 0;
char dateScratch[PathBufferSize];

FILETIME FileTimeOf(std::uint64_t value)
{
    FILETIME time;
    time.dwLowDateTime = static_cast<DWORD>(value);
    time.dwHighDateTime = static_cast<DWORD>(value >> 32);
    return time;
}

// The locale's short date, a space and its time without seconds, never the user's overrides.
bool FormatLocalTime(const FILETIME& local, char* out, std::size_t outSize)
{
    SYSTEMTIME fields;
    if (!FileTimeToSystemTime(&local, &fields))
        return false;
    int dateLength = GetDateFormatA(LOCALE_USER_DEFAULT, LOCALE_NOUSEROVERRIDE | DATE_SHORTDATE, &fields, nullptr, out,
                                    static_cast<int>(outSize));
    if (dateLength <= 0)
        return false;
    std::size_t length = static_cast<std::size_t>(dateLength - 1);   // the count includes the NUL
    if (length + 2 >= outSize)
        return true;
    out[length] = ' ';
    if (GetTimeFormatA(LOCALE_USER_DEFAULT, LOCALE_NOUSEROVERRIDE | TIME_NOSECONDS, &fields, nullptr, out + length + 1,
                       static_cast<int>(outSize - length - 1)) <= 0)
        out[length] = 0;   // no time: the date alone
    return true;
}

// The text of a UTC file time; valid until the next call. nullptr when it cannot be converted.
const char* DateText(const FILETIME& time)
{
    FILETIME local;
    if (!FileTimeToLocalFileTime(&time, &local))
        return nullptr;
    std::uint64_t minute = FileTimeValue(local) / TicksPerMinute;
    DateCacheEntry& entry = dateCache[(minute ^ (minute >> 9)) % DateCacheEntries];
    if (entry.generation == dateGeneration && entry.minute == minute)
        return entry.text;
    if (!FormatLocalTime(local, dateScratch, sizeof dateScratch))
        return nullptr;
    std::size_t length = std::strlen(dateScratch);
    if (length < DateCacheTextSize) {
        std::memcpy(entry.text, dateScratch, length + 1);
        entry.minute = minute;
        entry.generation = dateGeneration;
        return entry.text;
    }
    return dateScratch;
}

// The locale may have changed since the last fill: every cached date text goes.
void NextDateGeneration()
{
    if (++dateGeneration == 0)   // 0 never matches an entry
        dateGeneration = 1;
}

}   // namespace

void StartDateGeneration()
{
    NextDateGeneration();
}

std::int32_t WidestDateTextWidth(HWND list)
{
    // Two-digit days and months, the widest hours and minutes, both halves of the day.
    std::int32_t widest = 0;
    for (WORD month = 1; month <= 12; ++month)
        for (WORD hour : {10, 22}) {
            SYSTEMTIME fields = {};
            fields.wYear = 2028;
            fields.wMonth = month;
            fields.wDay = 28;
            fields.wHour = hour;
            fields.wMinute = 58;
            FILETIME local;
            char text[PathBufferSize];
            if (!SystemTimeToFileTime(&fields, &local) || !FormatLocalTime(local, text, sizeof text))
                continue;
            auto width =
                static_cast<std::int32_t>(SendMessageA(list, LVM_GETSTRINGWIDTHA, 0, reinterpret_cast<LPARAM>(text)));
            if (width > widest)
                widest = width;
        }
    return widest;
}

const char* RowCellText(const ListingRows& rows, const ListingRow& row, std::uint8_t columnKind, char* scratch,
                        std::size_t scratchSize)
{
    if (!IsDateColumn(columnKind))
        return ListingCellText(rows, row, columnKind, listModule.extensionCache.typeNamePool, scratch, scratchSize);
    if (!IsListedEntry(row))
        return "";
    std::uint64_t time = columnKind == ColumnCreated ? rows.Created(row)
        : columnKind == ColumnModified               ? row.written
                                                     : rows.Accessed(row);
    const char* text = DateText(FileTimeOf(time));
    return text ? text : "";
}
