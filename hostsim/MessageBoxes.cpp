// A WH_CBT hook on the user-interface thread: when a message box ("#32770" with the static text
// 0xFFFF) activates, a timer on it records its caption, text and the page window's enabled
// state from inside the box's modal loop and posts a button command, so the loop ends by itself.
// Every box is printed to stderr as it is recorded, so that a script author sees it.
#include "hostsim/MessageBoxes.h"
#include "hostsim/Objects.h"
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int MessageBoxTextId = 0xFFFF;

struct CapturedBox {
    std::string caption;
    std::string text;
    bool pageEnabled;
    const char* kind;   // "box" or "dialog"
};

HHOOK cbtHook;
std::vector<CapturedBox> capturedBoxes;
int callbackErrorBoxes;   // for the whole run, whether or not the script read them

bool IsBox(const CapturedBox& box)
{
    return std::strcmp(box.kind, "box") == 0;
}

// The plugin's two boxes about a script callback: an error raised inside it, and a name that
// names no function.
bool IsCallbackErrorBox(const CapturedBox& box)
{
    return box.text.rfind("There was an error in '", 0) == 0 ||
        (box.caption == "Error" && box.text == "callback not found");
}

// One line: line breaks are shown as \n.
void PrintBox(const CapturedBox& box)
{
    std::string text;
    for (char c : box.text)
        if (c == '\n')
            text += "\\n";
        else if (c != '\r')
            text += c;
    std::fprintf(stderr, "hostsim: %s \"%s\": %s\n", IsBox(box) ? "message box" : "dialog", box.caption.c_str(),
                 text.c_str());
    std::fflush(stderr);
}

void Record(CapturedBox box)
{
    PrintBox(box);
    if (IsBox(box) && IsCallbackErrorBox(box))
        ++callbackErrorBoxes;
    capturedBoxes.push_back(std::move(box));
}

std::string WindowTextOf(HWND window)
{
    char text[4096] = "";
    if (window)
        GetWindowTextA(window, text, sizeof text);
    return text;
}

bool IsMessageBox(HWND window)
{
    char className[16] = "";
    GetClassNameA(window, className, sizeof className);
    return lstrcmpA(className, "#32770") == 0 && GetDlgItem(window, MessageBoxTextId) != nullptr;
}

// The first button the box has, in the order a user would most likely choose.
int CloseCommandOf(HWND box)
{
    static const int buttons[] = {IDOK, IDCANCEL, IDNO, IDYES, IDABORT, IDRETRY, IDIGNORE};
    for (int id : buttons)
        if (GetDlgItem(box, id))
            return id;
    return IDCANCEL;
}

constexpr UINT_PTR CaptureTimerId = 0x4853;

// Runs inside the box's own modal loop, once the box is fully set up and shown, while its owner
// is disabled.
void CALLBACK CaptureBox(HWND box, UINT, UINT_PTR, DWORD)
{
    KillTimer(box, CaptureTimerId);
    HWND page = PageWindow();
    Record(CapturedBox{WindowTextOf(box), WindowTextOf(GetDlgItem(box, MessageBoxTextId)),
                       page && IsWindowEnabled(page), "box"});
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(CloseCommandOf(box), BN_CLICKED), 0);
}

LRESULT CALLBACK CbtProc(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_ACTIVATE) {
        HWND window = reinterpret_cast<HWND>(wParam);
        // A box activates again when the focus comes back to it: capture it once.
        if (IsMessageBox(window) && !GetPropA(window, "HostsimCaptured")) {
            SetPropA(window, "HostsimCaptured", reinterpret_cast<HANDLE>(1));
            SetTimer(window, CaptureTimerId, 1, CaptureBox);
        }
    }
    return CallNextHookEx(cbtHook, code, wParam, lParam);
}

int HostMessageBoxes(lua_State* L)
{
    std::vector<CapturedBox> taken;
    taken.swap(capturedBoxes);
    lua_createtable(L, static_cast<int>(taken.size()), 0);
    for (std::size_t i = 0; i < taken.size(); ++i) {
        lua_createtable(L, 0, 4);
        SetStringField(L, "caption", taken[i].caption.c_str());
        SetStringField(L, "text", taken[i].text.c_str());
        SetBooleanField(L, "pageEnabled", taken[i].pageEnabled);
        SetStringField(L, "kind", taken[i].kind);
        lua_rawseti(L, -2, static_cast<int>(i + 1));
    }
    return 1;
}

}   // namespace

bool InstallMessageBoxHook()
{
    cbtHook = SetWindowsHookExA(WH_CBT, CbtProc, nullptr, GetCurrentThreadId());
    return cbtHook != nullptr;
}

void RemoveMessageBoxHook()
{
    if (cbtHook)
        UnhookWindowsHookEx(cbtHook);
    cbtHook = nullptr;
}

void RecordHostDialog(const char* caption, const char* text)
{
    HWND page = PageWindow();
    Record(CapturedBox{caption, text, page && IsWindowEnabled(page), "dialog"});
}

int CallbackErrorBoxCount()
{
    return callbackErrorBoxes;
}

void RegisterMessageBoxFunctions(lua_State* L)
{
    static const luaL_Reg functions[] = {{"MessageBoxes", HostMessageBoxes}, {nullptr, nullptr}};
    AddFunctions(L, functions);
}
