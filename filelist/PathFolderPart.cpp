// Cutting a path to its folder part (used by SetPath and the selected-item path).
#include "filelist/PathFolderPart.h"
#include <cstring>

namespace {
bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}
}

void PathFolderPart(const char* path, char* out, std::size_t outSize)
{
    if (outSize == 0)
        return;
    out[0] = '\0';
    if (!path)
        return;
    if (*path == '"')
        ++path;
    std::size_t length = 0;   // up to and including the last separator that fits
    for (std::size_t i = 0; path[i] && path[i] != '|'; ++i)
        if (IsSeparator(path[i]) && i + 1 < outSize)
            length = i + 1;
    std::memcpy(out, path, length);
    out[length] = '\0';
}
