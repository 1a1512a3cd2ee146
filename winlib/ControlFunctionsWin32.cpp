// Controls by number: look the number up, call the kind's operation, or fall back to the
// default when the kind has none. An unregistered number does nothing and gives 0 or "".
// UI thread only.
#include "winlib/ControlFunctionsWin32.h"
#include "winlib/WindowLibraryWin32.h"

namespace {

void EmptyText(char* out, std::size_t outSize)
{
    if (out && outSize)
        out[0] = 0;
}

const ControlOperations* OperationsOf(const ControlSlot* slot)
{
    static const ControlOperations none = {};
    return slot->operations ? slot->operations : &none;
}

HWND WindowOf(const ControlSlot* slot)
{
    return reinterpret_cast<HWND>(slot->window);
}

// A window's rectangle in its parent's client coordinates.
RECT RectInParent(HWND window)
{
    RECT rect = {};
    GetWindowRect(window, &rect);
    if (HWND parent = GetParent(window))
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

std::int32_t KeptValue(std::int32_t value, ControlSlot* slot, std::int32_t (*reader)(ControlSlot*),
                       std::int32_t fromRect)
{
    if (value != KeepValue)
        return value;
    return reader ? reader(slot) : fromRect;
}

}   // namespace

std::int32_t ControlExists(std::int32_t number)
{
    if (!LookUpControlSlot(number))
        return 0;
    return number != 0 ? number : 1;
}

HWND ControlWindow(std::int32_t number)
{
    ControlSlot* slot = LookUpControlSlot(number);
    return slot ? WindowOf(slot) : nullptr;
}

std::int32_t ControlKind(std::int32_t number)
{
    ControlSlot* slot = LookUpControlSlot(number);
    return slot ? OperationsOf(slot)->kind : 0;
}

void ControlText(std::int32_t number, char* out, std::size_t outSize)
{
    EmptyText(out, outSize);
    ControlSlot* slot = LookUpControlSlot(number);
    if (!slot || !out || !outSize)
        return;
    if (OperationsOf(slot)->GetText)
        OperationsOf(slot)->GetText(slot, out, outSize);
    else
        GetWindowTextA(WindowOf(slot), out, static_cast<int>(outSize));
}

void SetControlText(std::int32_t number, const char* text)
{
    ControlSlot* slot = LookUpControlSlot(number);
    if (!slot)
        return;
    if (!text)
        text = "";
    if (OperationsOf(slot)->SetText)
        OperationsOf(slot)->SetText(slot, text);
    else
        SetWindowTextA(WindowOf(slot), text);
}

std::int32_t ControlState(std::int32_t number)
{
    ControlSlot* slot = LookUpControlSlot(number);
    return slot && OperationsOf(slot)->GetState ? OperationsOf(slot)->GetState(slot) : 0;
}

std::int32_t CountControlItems(std::int32_t number)
{
    ControlSlot* slot = LookUpControlSlot(number);
    return slot && OperationsOf(slot)->CountItems ? OperationsOf(slot)->CountItems(slot) : 0;
}

std::int32_t ControlItemState(std::int32_t number, std::int32_t row)
{
    ControlSlot* slot = LookUpControlSlot(number);
    return slot && OperationsOf(slot)->GetItemState ? OperationsOf(slot)->GetItemState(slot, row) : 0;
}

void ControlItemText(std::int32_t number, std::int32_t row, std::int32_t column, char* out, std::size_t outSize)
{
    EmptyText(out, outSize);
    ControlSlot* slot = LookUpControlSlot(number);
    if (slot && out && outSize && OperationsOf(slot)->GetItemText)
        OperationsOf(slot)->GetItemText(slot, row, column, out, outSize);
}

void SetControlAttribute(std::int32_t number, std::int32_t attribute, std::int32_t value)
{
    ControlSlot* slot = LookUpControlSlot(number);
    if (slot && OperationsOf(slot)->SetAttribute)
        OperationsOf(slot)->SetAttribute(slot, attribute, value);
}

void FreeControl(std::int32_t number)
{
    ControlSlot* slot = LookUpControlSlot(number);
    if (slot && IsWindow(WindowOf(slot)))
        DestroyWindow(WindowOf(slot));   // the generic control procedure releases the control
}

void ResizeControl(std::int32_t number, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
{
    ControlSlot* slot = LookUpControlSlot(number);
    if (!slot)
        return;
    const ControlOperations* operations = OperationsOf(slot);
    if (operations->Resize) {
        operations->Resize(slot, x, y, width, height);
        return;
    }
    RECT rect = RectInParent(WindowOf(slot));
    x = KeptValue(x, slot, operations->GetX, rect.left);
    y = KeptValue(y, slot, operations->GetY, rect.top);
    width = KeptValue(width, slot, operations->GetWidth, rect.right - rect.left);
    height = KeptValue(height, slot, operations->GetHeight, rect.bottom - rect.top);
    MoveWindow(WindowOf(slot), x, y, width, height, TRUE);
}
