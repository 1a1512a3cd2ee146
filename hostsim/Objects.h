// The simulated host's windows: the page, the dialog and the named host objects on them.
#pragma once
#include "hostsim/LuaHelpers.h"
#include <string>
#include <vector>

constexpr int ListBoxObjectType = 9;

enum class ObjectPlace { Page, Dialog };

struct HostObject {
    std::string name;
    int type;
    HWND window;
    ObjectPlace place;
};

// The page: a plain top-level window, or (dialogPage) a dialog with a default OK button whose
// messages the loop passes through IsDialogMessage, as a host's dialog pages are run.
bool CreatePageWindow(HINSTANCE instance, bool dialogPage);
bool PageIsDialog();
void DestroyHostWindows();
HWND PageWindow();
bool PageWindowClosed();

const HostObject* FindHostObject(const char* name);
std::vector<std::string> HostObjectNames();   // of the objects whose windows still exist
// The object's type as the page or the dialog reports it: -1 when it is not declared there.
int HostObjectType(const char* name, ObjectPlace place);

// The SysListView32 somewhere inside the object's window, or null.
HWND ObjectListView(const HostObject& object);
// Raises a Lua error naming the object when the name is unknown.
const HostObject& CheckHostObject(lua_State* L, int index);
HWND CheckListView(lua_State* L, int index);   // raises when the object holds no list view

void RegisterObjectFunctions(lua_State* L);   // into the table on top of the stack
