// Conversions between Windows paths and the Linux paths that Wine maps them to.
#pragma once
#include <string>

// The Linux path of a Windows path ("" when not running under Wine or not mappable).
std::string UnixPathOf(const char* windowsPath);
// A command-line path: Linux paths ("/...") become Windows paths, others stay as they are.
std::string WindowsPathOf(const char* path);
// The folder part of a path, without its trailing separator ("." when it has none).
std::string FolderOf(const std::string& path);
// The file name without folder and extension.
std::string BaseNameOf(const std::string& path);
