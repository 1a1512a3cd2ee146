// The file list's custom drawing: grid lines in the line colour over the list view's own
// painting. UI thread only.
#include "filelist/GridPaintWin32.h"
#include "filelist/FileListModuleWin32.h"
#include "filelist/navigation/NavigationRules.h"
#include "filelist/rows/ListViewStateWin32.h"
#include "winlib/HandlesWin32.h"

static_assert(ReportStyleBit == LVS_REPORT && GridLinesStyle == LVS_EX_GRIDLINES, "the grid rule's style bits");

namespace {

void DrawLine(HDC dc, int x1, int y1, int x2, int y2)
{
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
}

}   // namespace

std::intptr_t CustomDraw(ControlSlot* slot, const NMCUSTOMDRAW* draw)
{
    HWND list = ListWindowOf(slot);
    switch (draw->dwDrawStage) {
    case CDDS_PREPAINT: {
        auto style = static_cast<std::uint32_t>(GetWindowLongPtrA(list, GWL_STYLE));
        auto extended = static_cast<std::uint32_t>(SendMessageA(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
        return WantsLineGrid(IsWindowEnabled(list) != FALSE, RecordOf(slot)->lineColour, style, extended)
            ? CDRF_NOTIFYPOSTPAINT
            : CDRF_DODEFAULT;
    }
    case CDDS_POSTPAINT:
        PaintLineGrid(list, draw->hdc, static_cast<COLORREF>(RecordOf(slot)->lineColour));
        return 0;
    default:
        return NotHandled;
    }
}

void PaintLineGrid(HWND list, HDC dc, COLORREF colour)
{
    RECT client;
    GetClientRect(list, &client);
    HWND header = ListHeader(list);
    int h = 0;
    if (header && IsWindowVisible(header)) {
        RECT headerRect;
        GetWindowRect(header, &headerRect);
        MapWindowPoints(nullptr, list, reinterpret_cast<POINT*>(&headerRect), 2);
        h = headerRect.bottom;
    }
    auto background = static_cast<COLORREF>(SendMessageA(list, LVM_GETBKCOLOR, 0, 0));
    if (SendMessageA(list, LVM_GETITEMCOUNT, 0, 0) == 0) {
        RECT below = {client.left, h, client.right, client.bottom};
        HBRUSH brush = CreateSolidBrush(background);
        FillRect(dc, &below, brush);
        DeleteObject(brush);
        return;
    }
    HPEN linePen = CreatePen(PS_SOLID, 0, colour);
    HPEN backgroundPen = CreatePen(PS_SOLID, 0, background);
    {
        SelectedObject selected(dc, linePen);
        RECT row0 = {LVIR_BOUNDS, 0, 0, 0};
        SendMessageA(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row0));
        int rowHeight = row0.bottom - row0.top;
        if (rowHeight > 0) {
            int y = row0.bottom - 1;
            while (y < 0)
                y += rowHeight;
            for (; y < client.bottom; y += rowHeight)
                if (y > h)
                    DrawLine(dc, 0, y, client.right, y);
        }
        int top = h;
        if (listModule.themedLook == 0) {
            SelectObject(dc, backgroundPen);
            DrawLine(dc, 0, h, client.right, h);
            SelectObject(dc, linePen);
            DrawLine(dc, 0, h + 1, client.right, h + 1);
            top = h + 1;
        }
        int columns = header ? static_cast<int>(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
        if (columns >= 1)
            DrawLine(dc, row0.right, top, row0.right, client.bottom);
        for (int column = 1; column < columns; ++column) {
            RECT cell = {LVIR_BOUNDS, column, 0, 0};
            SendMessageA(list, LVM_GETSUBITEMRECT, 0, reinterpret_cast<LPARAM>(&cell));
            DrawLine(dc, cell.left, top, cell.left, client.bottom);
        }
    }
    DeleteObject(linePen);
    DeleteObject(backgroundPen);
}
