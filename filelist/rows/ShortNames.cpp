// Long paths and checked short forms.
#include "filelist/rows/ShortNames.h"
#include <cstdlib>
#include <cstring>
#include "winlib/BoundedText.h"

namespace {

constexpr std::size_t LongPathSize = 32768;   // the long form's limit, in characters with the NUL
constexpr std::u16string_view LongPrefix = u"\\\\?\\";
constexpr std::u16string_view UncPrefix = u"\\\\?\\UNC\\";

bool IsSeparator(char16_t c)
{
    return c == u'\\' || c == u'/';
}

bool StartsWith(std::u16string_view text, std::u16string_view prefix)
{
    return text.size() >= prefix.size() && std::u16string_view(text.data(), prefix.size()) == prefix;
}

// text[start, start + count), clamped to the text (no range check that throws).
std::u16string_view Slice(std::u16string_view text, std::size_t start, std::size_t count)
{
    if (start > text.size())
        start = text.size();
    if (count > text.size() - start)
        count = text.size() - start;
    return std::u16string_view(text.data() + start, count);
}

struct Writer {
    char16_t* out;
    std::size_t size;
    std::size_t length = 0;
    bool fits = true;

    bool Finish()   // a text that did not fit is not left cut
    {
        if (!fits)
            out[0] = 0;
        return fits;
    }

    void Append(std::u16string_view text)
    {
        if (!fits || text.size() >= size - length) {
            fits = false;
            return;
        }
        std::memcpy(out + length, text.data(), text.size() * sizeof(char16_t));
        length += text.size();
        out[length] = 0;
    }
};

// The segment of text that starts at *at after any separators; empty at the end.
std::u16string_view NextSegment(std::u16string_view text, std::size_t* at)
{
    while (*at < text.size() && IsSeparator(text[*at]))
        ++*at;
    std::size_t start = *at;
    while (*at < text.size() && !IsSeparator(text[*at]))
        ++*at;
    return Slice(text, start, *at - start);
}

// Appends the segments of rest after the root already written (which ends with '\'),
// resolving "." and ".."; ".." never goes into the root.
void AppendNormalised(Writer& writer, std::u16string_view rest)
{
    const std::size_t root = writer.length;
    std::size_t at = 0;
    bool closed = true;   // the text so far ends with a separator
    for (std::u16string_view segment = NextSegment(rest, &at); !segment.empty(); segment = NextSegment(rest, &at)) {
        if (segment == u".")
            continue;
        if (segment == u"..") {
            if (writer.fits && writer.length > root) {
                std::size_t end = writer.length - 1;   // into the last segment
                while (end > root && writer.out[end - 1] != u'\\')
                    --end;
                writer.length = end;
                writer.out[end] = 0;
            }
            closed = true;
            continue;
        }
        if (!closed)
            writer.Append(u"\\");
        writer.Append(segment);
        closed = false;
    }
    if (!closed && !rest.empty() && IsSeparator(rest.back()))
        writer.Append(u"\\");
}

// folder + (a separator) + name, composed as a long path into out.
bool ComposeJoined(std::u16string_view folder, std::u16string_view name, char16_t* out, std::size_t outCount,
                   char16_t* scratch, std::size_t scratchCount)
{
    if (folder.size() + 1 + name.size() >= scratchCount)
        return false;
    std::memcpy(scratch, folder.data(), folder.size() * sizeof(char16_t));
    std::size_t length = folder.size();
    if (length && !IsSeparator(scratch[length - 1]))
        scratch[length++] = u'\\';
    std::memcpy(scratch + length, name.data(), name.size() * sizeof(char16_t));
    length += name.size();
    return ComposeLongPath(std::u16string_view(scratch, length), out, outCount);
}

std::u16string_view LastSegment(std::u16string_view path)
{
    std::size_t at = path.size();
    while (at > 0 && !IsSeparator(path[at - 1]))
        --at;
    return Slice(path, at, path.size() - at);
}

bool HasWildcard(std::u16string_view text)
{
    for (char16_t c : text)
        if (c == u'*' || c == u'?')
            return true;
    return false;
}

bool IsOwnName(std::u16string_view candidate, std::u16string_view name)
{
    if (candidate.empty() || candidate == name || candidate == u"." || candidate == u".." || HasWildcard(candidate))
        return false;
    for (char16_t c : candidate)
        if (IsSeparator(c) || c == u':')
            return false;
    return true;
}

}   // namespace

bool ComposeLongPath(std::u16string_view path, char16_t* out, std::size_t outCount)
{
    if (!out || outCount == 0)
        return false;
    out[0] = 0;
    Writer writer{out, outCount};
    if (StartsWith(path, LongPrefix)) {
        writer.Append(path);   // already long: taken as it is, as the platform takes it
        return writer.Finish();
    }
    if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
        std::size_t at = 2;
        std::u16string_view server = NextSegment(path, &at);
        std::u16string_view share = NextSegment(path, &at);
        // three or more leading separators name no server; "\\." and "\\?" are device paths
        if (server.empty() || share.empty() || server.data() != path.data() + 2 || server == u"." || server == u"?" ||
            share == u"." || share == u"..")
            return false;
        writer.Append(UncPrefix);
        writer.Append(server);
        writer.Append(u"\\");
        writer.Append(share);
        writer.Append(u"\\");
        AppendNormalised(writer, Slice(path, at, path.size()));
        return writer.Finish();
    }
    char16_t letter = path.size() >= 3 ? path[0] : 0;
    bool isLetter = (letter >= u'A' && letter <= u'Z') || (letter >= u'a' && letter <= u'z');
    if (!isLetter || path[1] != u':' || !IsSeparator(path[2]))
        return false;
    writer.Append(LongPrefix);
    writer.Append(Slice(path, 0, 2));
    writer.Append(u"\\");
    AppendNormalised(writer, Slice(path, 3, path.size()));
    return writer.Finish();
}

bool PlainPathOf(std::u16string_view path, char16_t* out, std::size_t outCount)
{
    if (!out || outCount == 0)
        return false;
    out[0] = 0;
    Writer writer{out, outCount};
    if (StartsWith(path, UncPrefix)) {
        writer.Append(u"\\\\");
        writer.Append(Slice(path, UncPrefix.size(), path.size()));
    } else if (StartsWith(path, LongPrefix)) {
        writer.Append(Slice(path, LongPrefix.size(), path.size()));
    } else {
        writer.Append(path);
    }
    return writer.Finish();
}

bool ShortNameInFolder(const ShortNamePlatform& platform, std::u16string_view folder, std::u16string_view name,
                       std::u16string_view reported, char16_t* out, std::size_t outCount)
{
    char16_t scratch[EntryPathSize];
    char16_t longPath[EntryPathSize];
    char16_t candidatePath[EntryPathSize];
    if (!platform.sameEntry || !ComposeJoined(folder, name, longPath, EntryPathSize, scratch, EntryPathSize))
        return false;
    std::u16string_view candidate = reported;
    if (candidate.empty()) {
        if (!platform.shortPath || !platform.shortPath(platform.context, longPath, candidatePath, EntryPathSize))
            return false;
        candidatePath[EntryPathSize - 1] = 0;
        candidate = LastSegment(candidatePath);
    }
    if (!IsOwnName(candidate, name) || candidate.size() >= outCount)
        return false;                        // no short form of its own
    CopyBounded(out, outCount, candidate);   // fits: checked above
    if (!reported.empty() && platform.namesOneEntry &&
        ComposeJoined(folder, u"", candidatePath, EntryPathSize, scratch, EntryPathSize) &&
        platform.namesOneEntry(platform.context, candidatePath, std::u16string_view(out, candidate.size())))
        return true;
    if (ComposeJoined(folder, std::u16string_view(out, candidate.size()), candidatePath, EntryPathSize, scratch,
                      EntryPathSize) &&
        platform.sameEntry(platform.context, longPath, candidatePath))
        return true;
    out[0] = 0;
    return false;
}

bool ShortPathThatLeadsBack(const ShortNamePlatform& platform, std::u16string_view path, char16_t* out,
                            std::size_t outCount)
{
    if (!platform.shortPath || !platform.sameEntry || !out || outCount == 0)
        return false;
    out[0] = 0;
    auto* longPath = static_cast<char16_t*>(std::malloc(2 * LongPathSize * sizeof(char16_t)));
    if (!longPath)
        return false;
    char16_t* shortPath = longPath + LongPathSize;
    bool found = ComposeLongPath(path, longPath, LongPathSize) &&
        platform.shortPath(platform.context, longPath, shortPath, LongPathSize);
    if (found) {
        shortPath[LongPathSize - 1] = 0;
        std::u16string_view shortForm(shortPath);
        found = !shortForm.empty() && shortForm != std::u16string_view(longPath) &&
            PlainPathOf(shortForm, out, outCount) && !HasWildcard(out) &&
            platform.sameEntry(platform.context, longPath, shortPath);
    }
    std::free(longPath);
    if (!found)
        out[0] = 0;
    return found;
}
