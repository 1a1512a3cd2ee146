// What the libFuzzer targets share: reading an input as choices and texts, a check that stops
// the run, and heap buffers of an exact size, so that AddressSanitizer sees any write past them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "tests/unit/LeadByteRules.h"
#include "winlib/AnsiText.h"

inline void Check(bool condition)
{
    if (!condition)
        std::abort();
}

class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : data(data), size(size) {}

    bool Empty() const { return size == 0; }
    std::size_t Remaining() const { return size; }
    std::uint8_t Byte()
    {
        if (size == 0)
            return 0;
        --size;
        return *data++;
    }
    std::uint32_t Below(std::uint32_t bound)   // 0 .. bound - 1, from two bytes
    {
        std::uint32_t value = Byte();
        value = value << 8 | Byte();
        return bound ? value % bound : 0;
    }
    std::int32_t Int32()
    {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value = value << 8 | Byte();
        return static_cast<std::int32_t>(value);
    }
    // The bytes up to the next NUL (taken) or the end: a C text.
    std::string Text()
    {
        const void* end = std::memchr(data, 0, size);
        std::size_t length = end ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(end) - data) : size;
        std::string text(reinterpret_cast<const char*>(data), length);
        data += length;
        size -= length;
        if (size) {
            ++data;
            --size;
        }
        return text;
    }

private:
    const std::uint8_t* data;
    std::size_t size;
};

// size bytes of heap filled with fill; size 0 is a real zero-byte block.
class ExactBuffer {
public:
    explicit ExactBuffer(std::size_t size, char fill = '\x7f') : bytes(new char[size]), size(size)
    {
        std::memset(bytes.get(), fill, size);
    }
    char* Get() { return bytes.get(); }
    std::size_t Size() const { return size; }
    // The text's length when a NUL lies inside the buffer; otherwise the check fails.
    std::size_t TerminatedLength() const
    {
        const void* end = std::memchr(bytes.get(), 0, size);
        Check(end != nullptr);
        return static_cast<std::size_t>(static_cast<const char*>(end) - bytes.get());
    }
    std::string Text() const { return std::string(bytes.get(), TerminatedLength()); }

private:
    std::unique_ptr<char[]> bytes;
    std::size_t size;
};

// The code page a case runs in, from one input byte: single-byte, or double-byte (932's rule).
inline LeadByteRule RuleOf(std::uint8_t byte)
{
    return byte & 1 ? ShiftJisLeadByte : NoLeadBytes;
}

// The positions of text's single-byte characters equal to c, by characters of the rule.
inline std::string CharacterMarks(const std::string& text, char c, LeadByteRule isLead)
{
    std::string marks(text.size(), ' ');
    for (std::size_t i = 0, step; i < text.size() && (step = CharacterLength(text.c_str() + i, isLead)) != 0; i += step)
        if (step == 1 && text[i] == c)
            marks[i] = '^';
    return marks;
}
