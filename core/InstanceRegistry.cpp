// Instance registry: a singly linked list of InstanceRecords with a cursor. Records and their
// name copies come from the C heap and are released by RemoveInstance or ReleaseInstances.
#include "core/InstanceRegistry.h"
#include <cstdlib>
#include <cstring>

namespace {
InstanceRecord* first = nullptr;
InstanceRecord* cursor = nullptr;   // nullptr: no record

bool SameName(const InstanceRecord* record, const char* objectName)
{
    return std::strcmp(record->objectName, objectName ? objectName : "") == 0;
}

// Steps from the front; stops at the first record that matches (it becomes the cursor's and
// *before gets its predecessor). Without a match the cursor rests on the last record.
template <typename Match> InstanceRecord* Seek(Match match, InstanceRecord** before = nullptr)
{
    InstanceRecord* previous = nullptr;
    cursor = nullptr;
    for (InstanceRecord* record = first; record; record = record->next) {
        cursor = record;
        if (match(record)) {
            if (before)
                *before = previous;
            return record;
        }
        previous = record;
    }
    return nullptr;
}

void FreeRecord(InstanceRecord* record)
{
    std::free(record->objectName);
    std::free(record);
}
}

std::int32_t FindListControl(const char* objectName)
{
    InstanceRecord* record = Seek([objectName](const InstanceRecord* r) { return SameName(r, objectName); });
    return record ? record->listControl : 0;
}

std::int32_t FindContainer(const char* objectName)
{
    InstanceRecord* record = Seek([objectName](const InstanceRecord* r) { return SameName(r, objectName); });
    return record ? record->container : 0;
}

bool AddInstance(std::int32_t listControl, const char* objectName, std::int32_t container)
{
    if (listControl == 0)
        return false;
    const char* name = objectName ? objectName : "";
    std::size_t length = std::strlen(name);
    auto* record = static_cast<InstanceRecord*>(std::calloc(1, sizeof(InstanceRecord)));
    char* copy = static_cast<char*>(std::calloc(length + 1, 1));
    if (!record || !copy) {
        std::free(record);
        std::free(copy);
        return false;
    }
    std::memcpy(copy, name, length);
    record->listControl = listControl;
    record->objectName = copy;
    record->container = container;
    if (cursor) {
        record->next = cursor->next;
        cursor->next = record;
    } else {
        record->next = first;
        first = record;
    }
    cursor = record;
    return true;
}

bool RemoveInstance(std::int32_t listControl)
{
    InstanceRecord* previous = nullptr;
    InstanceRecord* record =
        Seek([listControl](const InstanceRecord* r) { return r->listControl == listControl; }, &previous);
    if (!record)
        return false;
    if (previous)
        previous->next = record->next;
    else
        first = record->next;
    cursor = previous;
    FreeRecord(record);
    return true;
}

const InstanceRecord* FirstInstance()
{
    return first;
}

void ReleaseInstances()
{
    while (first) {
        InstanceRecord* next = first->next;
        FreeRecord(first);
        first = next;
    }
    cursor = nullptr;
}
