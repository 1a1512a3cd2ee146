// Building the callback error box's message from the Lua error text.
#include "events/CallbackError.h"
#include <cstring>

namespace {
// Appends to a bounded buffer and counts the full length, as snprintf does.
struct Composer {
    char* out;
    std::size_t size;
    std::size_t length = 0;

    void Append(std::string_view text)
    {
        if (size > length + 1) {
            std::size_t room = size - 1 - length;
            std::memcpy(out + length, text.data(), text.size() < room ? text.size() : room);
        }
        length += text.size();
    }
    std::size_t Finish()
    {
        if (size)
            out[length < size ? length : size - 1] = '\0';
        return length;
    }
};

// Parts of a text (pos <= size); substr would bring the library's throwing range check.
std::string_view Tail(std::string_view text, std::size_t pos)
{
    text.remove_prefix(pos);
    return text;
}

std::string_view Slice(std::string_view text, std::size_t pos, std::size_t count)
{
    return std::string_view(text.data() + pos, count);
}

bool IsDigits(std::string_view text)
{
    if (text.empty())
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// "name:line:message" with a non-empty name and an all-digit line, as Lua places its errors;
// the first such line wins, so a name may hold colons ("C:\x.lua:4: ...").
bool SplitLocatedMessage(std::string_view text, std::string_view* line, std::string_view* message)
{
    for (std::size_t colon = text.find(':', 1); colon != std::string_view::npos; colon = text.find(':', colon + 1)) {
        std::size_t next = text.find(':', colon + 1);
        if (next == std::string_view::npos)
            return false;
        if (IsDigits(Slice(text, colon + 1, next - colon - 1))) {
            *line = Slice(text, colon + 1, next - colon - 1);
            *message = Tail(text, next + 1);
            return true;
        }
    }
    return false;
}

void AppendLine(Composer& composer, std::string_view line, std::string_view rest)
{
    composer.Append("Line ");
    composer.Append(line);
    composer.Append(":");
    composer.Append(rest);
}

void AppendDetail(Composer& composer, std::string_view errorText)
{
    std::size_t at = errorText.rfind('@');
    std::string_view text = at == std::string_view::npos ? errorText : Tail(errorText, at + 1);
    std::string_view line;
    std::string_view message;
    if (SplitLocatedMessage(text, &line, &message)) {   // the whole message, commas included
        AppendLine(composer, line, message);
        return;
    }
    std::size_t comma = errorText.rfind(',');
    if (comma != std::string_view::npos) {
        composer.Append(Tail(errorText, comma + 1));
        return;
    }
    line = text;
    std::string_view rest = text;
    std::size_t last = text.rfind(':');
    if (last != std::string_view::npos) {   // line: the field before the last ':', rest: after it
        std::size_t before = text.rfind(':', last == 0 ? std::string_view::npos : last - 1);
        std::size_t start = (last == 0 || before == std::string_view::npos) ? 0 : before + 1;
        line = std::string_view(text.data() + start, last - start);
        rest = Tail(text, last + 1);
    }
    AppendLine(composer, line, rest);
}
}

std::size_t ComposeCallbackErrorDetail(std::string_view errorText, char* out, std::size_t outSize)
{
    Composer composer{out, outSize};
    AppendDetail(composer, errorText);
    return composer.Finish();
}

std::size_t ComposeCallbackErrorMessage(std::string_view callbackName, std::string_view errorText, char* out,
                                        std::size_t outSize, RaisedValue raised)
{
    Composer composer{out, outSize};
    composer.Append("There was an error in '");
    composer.Append(callbackName);
    composer.Append("'\r\n\r\n");
    if (raised == RaisedValue::Description)
        composer.Append(errorText);
    else
        AppendDetail(composer, errorText);
    return composer.Finish();
}
