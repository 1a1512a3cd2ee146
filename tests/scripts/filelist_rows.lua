-- The list keeps its own rows: type-ahead, range and multiple selections, select-all, sorting
-- with a selection, focus and top row that follow their rows, and the other display modes.
local T = dofile(SCRIPT_DIR .. "/_lib.lua")
local F = dofile(SCRIPT_DIR .. "/_filelist.lua")

local WM_CHAR, WM_COMMAND, SelectionChanged = 0x102, 0x111, 0x3000000
local LVM_ENSUREVISIBLE = 0x1013

local root = T.fixture({
  Avocado = {}, ["alpha.txt"] = 1, ["Apple.txt"] = 2, ["banana.txt"] = 3, ["Berry.txt"] = 4, ["cherry.txt"] = 5,
})
-- Sorted by Name: "..", the folder, then the files ignoring case.
local sorted = { "..", "Avocado", "alpha.txt", "Apple.txt", "banana.txt", "Berry.txt", "cherry.txt" }

local function focusedName(object)
  for _, row in ipairs(Host.Rows(object)) do
    if row.focused then return row[1] end
  end
  return nil
end

local function selectedNames(object)
  local names = {}
  for _, index in ipairs(Host.SelectedRows(object)) do names[#names + 1] = Host.Row(object, index)[1] end
  return names
end

local selectionCommands = F.selectionCommands

-- Characters typed into the list view: one text is typed quickly (one search), texts apart
-- are typed after the list view's search pause.
local function typeText(object, text)
  local view = Host.ListView(object)
  Host.Focus(object)
  for i = 1, #text do Host.SendMessage(view, WM_CHAR, text:byte(i), 1) end
  Host.Pump(0)
end

local function pause() Host.Sleep(600) end   -- longer than the search pause of the list view

T.case("type-ahead: prefix ignoring case, from after the focused row, wrapping; a repeated letter steps", function()
  local list = F.create(T, root, "*.*", { AutoSort = true })
  T.same(F.names(list), sorted)
  Host.Select(list, { 0 }, 0)
  local steps = {
    { "b", "banana.txt", "the first row with that letter after the focused one" },
    { "b", "Berry.txt", "the same letter again: the next such row" },
    { "b", "banana.txt", "past the last one it wraps" },
    { "CH", "cherry.txt", "several letters typed quickly, any case" },
    { "a", "Avocado", "from the last row it wraps to the top" },
    { "aa", "Apple.txt", "a letter typed twice quickly: each one steps on" },
    { "z", "Apple.txt", "no row begins with it: nothing moves" },
    { "ban", "banana.txt", "a prefix" },
  }
  for i, step in ipairs(steps) do
    if i > 1 then pause() end
    typeText(list, step[1])
    T.eq(focusedName(list), step[2], step[3])
    T.same(selectedNames(list), { step[2] }, step[3] .. ": the row found is selected")
  end
end)

T.case("LVM_FINDITEM: each documented flag combination from each start", function()
  local list = F.create(T, root, "*.*", { AutoSort = true })
  T.same(F.names(list), sorted)
  local PARAM, STRING, SUBSTRING, PARTIAL, WRAP, NEARESTXY = 0x1, 0x2, 0x4, 0x8, 0x20, 0x40
  local cases = {
    { -1, PARTIAL, "a", 1, "-1 searches from the top" },
    { 1, PARTIAL, "a", 2, "the search begins after the start row" },
    { 3, PARTIAL, "a", -1, "no match after the start, no wrap" },
    { 3, PARTIAL + WRAP, "a", 1, "wrap goes on from the top" },
    { 6, PARTIAL, "c", -1, "nothing after the last row" },
    { 6, PARTIAL + WRAP, "c", 6, "wrapping comes back to the start row" },
    { -1, SUBSTRING, "BER", 5, "LVFI_SUBSTRING is a prefix search" },
    { -1, SUBSTRING + STRING, "ber", 5, "with LVFI_STRING as well" },
    { -1, STRING, "berry.TXT", 5, "a whole name, ignoring case" },
    { -1, STRING, "berry", -1, "a prefix is no whole name" },
    { 5, STRING, "Berry.txt", -1, "the start row is excluded" },
    { 5, WRAP, "BERRY.txt", 5, "LVFI_WRAP alone: a whole-name search that wraps" },
    { -1, PARAM, "", 1, "by data value: the folder's kind" },
    { 1, PARAM + PARTIAL, "", 2, "by data value after the start: the first file", F.File },
    { -1, NEARESTXY + PARTIAL, "a", -1, "by position: not the rows' to answer" },
    { -1, 0, "a", -1, "no criterion" },
  }
  for _, c in ipairs(cases) do
    local data = c[6] or F.Folder
    T.eq(Host.FindItem(list, c[1], c[2], c[3], data), c[4], c[5])
  end
end)

T.case("shift and ctrl clicks select ranges and rows; GetSelectedItemTable reports them", function()
  local list = F.create(T, root, "*.*", { AutoSort = true, MultiSelect = true })
  Host.Click(list, 2)
  Host.PageMessages()
  Host.Click(list, 4, "shift")
  T.truthy(selectionCommands(list) > 0, "a shift-click range reports a selection change")
  T.same(Tovelgrid.GetSelectedItemTable(list),
    { Selected = 3, Index = { 2, 3, 4 }, Name = { "alpha.txt", "Apple.txt", "banana.txt" },
      Type = { "File", "File", "File" } })
  Host.Click(list, 1, "ctrl")
  Host.Click(list, 3, "ctrl")   -- takes Apple.txt out again
  T.same(Tovelgrid.GetSelectedItemTable(list),
    { Selected = 3, Index = { 1, 2, 4 }, Name = { "Avocado", "alpha.txt", "banana.txt" },
      Type = { "Folder", "File", "File" } })
  T.eq(Tovelgrid.GetSelectedItem(list), "Avocado", "the first selected row")
end)

T.case("select-all selects every row and reports it once", function()
  local list = F.create(T, root, "*.*", { AutoSort = true, MultiSelect = true })
  Host.PageMessages()
  Host.Select(list, "all")
  local all = Tovelgrid.GetSelectedItemTable(list)
  T.eq(all.Selected, #sorted)
  T.same(all.Name, sorted)
  T.truthy(selectionCommands(list) > 0, "a selection change is reported")
end)

T.case("a header sort keeps the selection and the focus on their rows", function()
  local list = F.create(T, root, "*.*", { AutoSort = true, MultiSelect = true })
  Host.Select(list, { 2, 4 }, 4)   -- alpha.txt and banana.txt, the focus on banana.txt
  Host.PageMessages()
  Host.HeaderClick(list, 0)        -- Name descending
  T.same(F.names(list), { "..", "cherry.txt", "Berry.txt", "banana.txt", "Apple.txt", "alpha.txt", "Avocado" })
  T.same(selectedNames(list), { "banana.txt", "alpha.txt" })   -- rows 3 and 5: rows 2 and 4 are no longer selected
  T.eq(focusedName(list), "banana.txt")
  T.eq(selectionCommands(list), 0, "moving the selection with its rows is no selection change")
  Host.HeaderClick(list, 1)        -- Size ascending: 1 .. 5 bytes are all "1 KB", so the Name order stays
  T.same(selectedNames(list), { "banana.txt", "alpha.txt" })
  T.same(Tovelgrid.GetSelectedItemTable(list).Name, { "banana.txt", "alpha.txt" })
end)

T.case("a header sort keeps the top row at the top", function()
  local big = Host.TempDir("rows-top")
  Host.MakeFiles(big, 300, "f", { "txt" })
  local list = F.create(T, big, "*.*", { AutoSort = true })
  local view = Host.ListView(list)
  Host.SendMessage(view, LVM_ENSUREVISIBLE, 299, 0)
  Host.Pump(0)
  local top = Host.TopIndex(list)
  T.truthy(top > 0, "scrolled down")
  local topName = Host.Row(list, top)[1]
  Host.HeaderClick(list, 0)   -- descending: the top row moves far up the order
  T.truthy(Host.TopIndex(list) ~= top, "the view scrolled with the row")
  T.eq(Host.Row(list, Host.TopIndex(list))[1], topName, "the same row is at the top")
end)

T.case("every display mode shows the rows, and rows can be opened in each", function()
  local list = F.create(T, root, "*.*", { AutoSort = true })
  for _, mode in ipairs({ Tovelgrid_LargeIcon, Tovelgrid_SmallIcon, Tovelgrid_List, Tovelgrid_Report }) do
    Tovelgrid.SetDisplay(list, mode)
    Host.Pump(0)
    T.same(F.names(list), sorted, "mode " .. mode)
    local row = T.rowOf(list, "Avocado")
    Host.Click(list, row)
    T.eq(Tovelgrid.GetSelectedItem(list), "Avocado", "a click selects in mode " .. mode)
  end
  Host.DoubleClick(list, T.rowOf(list, "Avocado"))
  T.same(F.names(list), { ".." }, "double-click opened the folder")
end)

T.finish()
