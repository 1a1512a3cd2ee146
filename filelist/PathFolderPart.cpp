// Cutting a path to its folder part (used by SetPath).
#include "filelist/PathFolderPart.h"
#include <cstring>

void PathFolderPart(const char* path, char* out, std::size_t outSize, LeadByteRule isLead)
{
    if (outSize == 0)
        return;
    out[0] = '\0';
    if (!path)
        return;
    if (*path == '"')
        ++path;
    std::size_t length = 0;   // up to and including the last separator that fits
    for (std::size_t i = 0, step; (step = CharacterLength(path + i, isLead)) != 0 && path[i] != '|'; i += step)
        if (step == 1 && IsPathSeparator(path[i]) && i + 1 < outSize)
            length = i + 1;
    std::memcpy(out, path, length);
    out[length] = '\0';
}
