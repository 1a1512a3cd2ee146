// libFuzzer target: sort keys from outside texts. Decimal parsing against a plain reading, the
// Size key of any cell text, and SortKeyOrder against a stable sort with each comparator, over
// rows as a folder listing or the drive list has them.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "filelist/rows/SortKeys.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

// Blanks and tabs, one sign, digits: the value modulo 2^64.
std::int64_t PlainDecimal(const std::string& text)
{
    std::size_t i = text.find_first_not_of(" \t");
    if (i == std::string::npos)
        return 0;
    bool negative = text[i] == '-';
    if (text[i] == '-' || text[i] == '+')
        ++i;
    std::uint64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value * 10u + static_cast<std::uint64_t>(text[i] - '0');
    return static_cast<std::int64_t>(negative ? 0 - value : value);
}

void CheckDecimal(const std::string& text)
{
    Check(ParseDecimal64(text.c_str()) == PlainDecimal(text));
    const std::uint64_t size = SizeSortKey(text.c_str());
    if (text.size() < 2)
        Check(size == UINT64_MAX);
}

int Sign(int value)
{
    return (value > 0) - (value < 0);
}

// Kinds as one list holds them: a folder listing ("..", folders, files) or the drive list.
std::int32_t KindOf(std::uint8_t choice, bool driveList)
{
    if (driveList)
        return choice % 5 == 0 ? MyDocuments : choice % 32;
    static const std::int32_t listing[] = {Folder, File, File, Folder, File, ParentFolder, ParentToDrives};
    return listing[choice % (sizeof listing / sizeof listing[0])];
}

void CheckOrder(FuzzInput& input)
{
    const bool driveList = input.Byte() & 1;
    const SortComparator comparators[] = {CompareText, CompareNumber, CompareTime};
    const SortComparator compare = comparators[input.Below(3)];
    const std::int32_t direction = input.Byte() & 1 ? 1 : -1;
    // Up to 150 rows (four merge widths, the last one uneven), fewer for short inputs, whose rows
    // would all be alike.
    const std::size_t count =
        input.Below(static_cast<std::uint32_t>(std::min<std::size_t>(150, 40 + input.Remaining())));
    std::vector<std::string> names(1 + input.Byte() % 8);   // few names, so that equal keys are common
    for (std::string& name : names)
        name = input.Text();

    std::vector<SortKey> keys(count);
    bool singleSeen = false;
    for (std::size_t i = 0; i < count; ++i) {
        std::int32_t kind = KindOf(input.Byte(), driveList);
        if (kind == ParentFolder || kind == ParentToDrives || kind == MyDocuments) {
            if (singleSeen)
                kind = driveList ? 2 : File;   // one ".." row, one documents row
            singleSeen = true;
        }
        keys[i].kind = kind;
        if (compare == CompareText)
            SetKeyText(&keys[i], names[input.Byte() % names.size()].c_str());
        else
            keys[i].key = input.Byte() % 8;
    }

    std::vector<SortKey*> order, expected, scratch(count);
    for (SortKey& key : keys)
        order.push_back(&key);
    expected = order;
    std::stable_sort(expected.begin(), expected.end(),
                     [&](const SortKey* a, const SortKey* b) { return compare(a, b, direction) < 0; });
    SortKeyOrder(order.data(), count, compare, direction, input.Byte() & 1 ? scratch.data() : nullptr);
    Check(order == expected);
    // The comparator is antisymmetric on such rows, so the order does not depend on the algorithm.
    for (std::size_t i = 0; i + 1 < count; ++i)
        Check(Sign(compare(order[i], order[i + 1], direction)) == -Sign(compare(order[i + 1], order[i], direction)));
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    CheckDecimal(input.Text());
    CheckOrder(input);
    return 0;
}
