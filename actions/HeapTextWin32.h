// Heap texts for the actions: two texts joined without a separator.
#pragma once
#include <cstring>
#include "winlib/ModuleWin32.h"

// first + second on the module heap (release with ModuleFree); nullptr without memory.
inline char* JoinTextsOnHeap(const char* first, const char* second)
{
    std::size_t firstLength = std::strlen(first);
    std::size_t secondLength = std::strlen(second);
    auto* text = static_cast<char*>(ModuleAlloc(firstLength + secondLength + 1));
    if (text) {
        std::memcpy(text, first, firstLength);
        std::memcpy(text + firstLength, second, secondLength);
    }
    return text;
}
