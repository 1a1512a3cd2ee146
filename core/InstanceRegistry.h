// The module-wide registry of live instances: host object name -> file list and container.
// An ordered list with a cursor at the record where the last operation stopped; lookups find
// the first match in list order. Not reentrant; used from the script and window thread only.
#pragma once
#include <cstddef>
#include <cstdint>

struct InstanceRecord {
    std::int32_t listControl;   // never 0
    char* objectName;           // owned copy; the key, compared as exact bytes
    std::int32_t container;
    InstanceRecord* next;
};

// An absent name (nullptr) counts as the empty text. 0 means no instance.
std::int32_t FindListControl(const char* objectName);
std::int32_t FindContainer(const char* objectName);
// Inserts after the cursor's record (at the front when it marks none); the new record becomes
// the cursor's. False, with nothing changed, when memory cannot be had or listControl is 0.
bool AddInstance(std::int32_t listControl, const char* objectName, std::int32_t container);
// Removes the first record holding listControl; the cursor moves to the record before it.
bool RemoveInstance(std::int32_t listControl);

const InstanceRecord* FirstInstance();   // list order, for inspection
void ReleaseInstances();                 // process detach: every record goes
