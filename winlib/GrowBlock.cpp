// The C heap as a block allocator.
#include "winlib/GrowBlock.h"
#include <cstdlib>

namespace {
void* CHeapAllocate(std::size_t size)
{
    return std::calloc(1, size ? size : 1);
}
void CHeapRelease(void* block)
{
    std::free(block);
}
}   // namespace

const BlockMemory CHeapMemory = {CHeapAllocate, CHeapRelease};
