// The help display's file probe, in the cross-built unit tests under Wine (the native build
// has no Win32 and skips this file). The unit tests link only the pure units, so the probe's
// source and the lead-byte rule it uses are compiled in here.
#ifdef _WIN32
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "plugin/FileSizeOrKindWin32.cpp"
#include "winlib/AnsiTextWin32.cpp"

namespace {
class ProbeFolder {
public:
    ProbeFolder()
    {
        char temp[MAX_PATH];
        GetTempPathA(sizeof temp, temp);
        path = std::string(temp) + "tovel-probe-" + std::to_string(GetCurrentProcessId());
        CreateDirectoryA(path.c_str(), nullptr);
        CreateDirectoryA((path + "\\Sub").c_str(), nullptr);
        Write("five.txt", "12345");
        Write("empty.txt", "");
    }
    ~ProbeFolder()
    {
        DeleteFileA((path + "\\five.txt").c_str());
        DeleteFileA((path + "\\empty.txt").c_str());
        RemoveDirectoryA((path + "\\Sub").c_str());
        RemoveDirectoryA(path.c_str());
    }
    std::string path;

private:
    void Write(const char* name, const char* content)
    {
        HANDLE file = CreateFileA((path + "\\" + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD written = 0;
        WriteFile(file, content, static_cast<DWORD>(std::strlen(content)), &written, nullptr);
        CloseHandle(file);
    }
};

std::string MissingDrive()
{
    DWORD drives = GetLogicalDrives();
    for (char letter = 'Y'; letter > 'D'; --letter)
        if (!(drives & (1u << (letter - 'A'))))
            return std::string(1, letter) + ":";
    return "";
}
}

TEST(FileSizeOrKind, TellsFilesFoldersAndDrivesApart)
{
    ProbeFolder folder;
    const std::string missingDrive = MissingDrive();
    ASSERT_FALSE(missingDrive.empty());
    const struct {
        std::string path;
        std::int64_t expected;
    } cases[] = {
        {folder.path + "\\five.txt", 5},
        {folder.path + "\\empty.txt", 0},
        {folder.path + "\\Sub", PathIsFolderOrDrive},
        {folder.path + "\\Sub\\", PathIsFolderOrDrive},   // trailing backslashes go
        {folder.path + "\\Sub\\\\\\", PathIsFolderOrDrive},
        {folder.path, PathIsFolderOrDrive},
        {folder.path + "\\missing.txt", PathNotFound},
        {folder.path + "\\Sub\\five.txt", PathNotFound},
        {"C:", PathIsFolderOrDrive},
        {"C:\\", PathIsFolderOrDrive},
        {missingDrive, PathNotFound},
        {missingDrive + "\\", PathNotFound},
        {"", PathNotFound},
        {"\\\\", PathNotFound},
        // only 260 characters are read: the excess backslashes are cut and then stripped
        {folder.path + std::string(400, '\\'), PathIsFolderOrDrive},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileSizeOrKind(c.path.c_str()), c.expected) << c.path;
    EXPECT_EQ(FileSizeOrKind(nullptr), PathNotFound);
}
#endif
