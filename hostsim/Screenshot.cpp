// Host.Screenshot(path [, window]): repaints the window with its children, copies its whole
// window area (frame included) from its window DC and writes it as an uncompressed 24-bit BMP.
// User-interface thread only.
#include "hostsim/Screenshot.h"
#include "hostsim/Objects.h"
#include "hostsim/Pump.h"
#include <cstdio>
#include <vector>

namespace {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rows;   // bottom-up BGR rows, each padded to 4 bytes
};

int StrideOf(int width)
{
    return (width * 3 + 3) & ~3;
}

bool Capture(HWND window, Image& image)
{
    RECT rect = {};
    if (!GetWindowRect(window, &rect))
        return false;
    image.width = rect.right - rect.left;
    image.height = rect.bottom - rect.top;
    if (image.width <= 0 || image.height <= 0)
        return false;
    HDC source = GetWindowDC(window);
    HDC memory = CreateCompatibleDC(source);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = image.width;
    info.bmiHeader.biHeight = image.height;   // bottom-up, as a BMP file stores it
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bool copied = false;
    if (bitmap && bits) {
        HGDIOBJ previous = SelectObject(memory, bitmap);
        copied = BitBlt(memory, 0, 0, image.width, image.height, source, 0, 0, SRCCOPY) != FALSE;
        GdiFlush();
        const auto* first = static_cast<const unsigned char*>(bits);
        image.rows.assign(first, first + static_cast<std::size_t>(StrideOf(image.width)) * image.height);
        SelectObject(memory, previous);
    }
    if (bitmap)
        DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(window, source);
    return copied;
}

void PutLittleEndian(unsigned char* out, unsigned value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out[i] = static_cast<unsigned char>(value >> (8 * i));
}

bool WriteBmp(const char* path, const Image& image)
{
    const unsigned headerBytes = 14 + 40;
    const unsigned dataBytes = static_cast<unsigned>(image.rows.size());
    unsigned char header[14 + 40] = {'B', 'M'};
    PutLittleEndian(header + 2, headerBytes + dataBytes, 4);
    PutLittleEndian(header + 10, headerBytes, 4);
    PutLittleEndian(header + 14, 40, 4);
    PutLittleEndian(header + 18, static_cast<unsigned>(image.width), 4);
    PutLittleEndian(header + 22, static_cast<unsigned>(image.height), 4);
    PutLittleEndian(header + 26, 1, 2);
    PutLittleEndian(header + 28, 24, 2);
    PutLittleEndian(header + 34, dataBytes, 4);
    FILE* file = std::fopen(path, "wb");
    if (!file)
        return false;
    bool written = std::fwrite(header, 1, sizeof header, file) == sizeof header &&
        std::fwrite(image.rows.data(), 1, image.rows.size(), file) == image.rows.size();
    return std::fclose(file) == 0 && written;
}

// Returns the image's width and height; raises when the window or the file cannot be had.
int HostScreenshot(lua_State* L)
{
    const char* path = luaL_checkstring(L, 1);
    HWND window = lua_isnoneornil(L, 2) ? PageWindow() : CheckWindow(L, 2);
    if (!window || !IsWindow(window))
        return luaL_error(L, "Host.Screenshot: no window to take");
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpMessages(0);
    bool saved = false;
    int width = 0, height = 0;
    {
        Image image;
        saved = Capture(window, image) && WriteBmp(path, image);
        width = image.width;
        height = image.height;
    }
    if (!saved)
        return luaL_error(L, "Host.Screenshot: %s: cannot take or write the image", path);
    lua_pushnumber(L, width);
    lua_pushnumber(L, height);
    return 2;
}

}   // namespace

void RegisterScreenshotFunctions(lua_State* L)
{
    static const luaL_Reg functions[] = {{"Screenshot", HostScreenshot}, {nullptr, nullptr}};
    AddFunctions(L, functions);
}
