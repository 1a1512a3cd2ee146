// Reading and setting what the user sees of a list's rows: selected rows, the focused row and
// the row at the top, and the list's header. A sort and a refresh keep them on their rows. UI
// thread only.
#pragma once
#include <windows.h>

HWND ListHeader(HWND list);                          // LVM_GETHEADER: nullptr when there is none
int NextListRow(HWND list, int after, UINT which);   // LVM_GETNEXTITEM: -1 when there is none
int SelectedRowCount(HWND list);
int TopRow(HWND list);   // 0 outside the report and list views
void ClearSelection(HWND list);
void SelectRow(HWND list, int row);
void DeselectRow(HWND list, int row);
bool IsRowSelected(HWND list, int row);
void SelectAllRows(HWND list);   // one change of every row (item -1), as the list view's own select-all
// The row gets the focus and the selection mark.
void FocusRow(HWND list, int row);
// Brings row to the top of the view (report view scrolls by rows; other views only make sure
// the row is visible).
void ScrollRowToTop(HWND list, int row);
// Repaints the rows in view once, at the next paint: from the top row down (the report and list
// views), or the whole client area (the icon views). The header is left as it is.
void RedrawRowsInView(HWND list);
// The rows a page shows whole (LVM_GETCOUNTPERPAGE).
int RowsPerPage(HWND list);
