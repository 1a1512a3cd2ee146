-- Creating a file list: default columns, styles from the flags, display modes, and the life
-- of a control's number.
local T = dofile(SCRIPT_DIR .. "/_lib.lua")
local F = dofile(SCRIPT_DIR .. "/_filelist.lua")

local root = T.fixture({ ["a.txt"] = 1 })

local LVS_REPORT, LVS_SINGLESEL, LVS_SHOWSELALWAYS, LVS_SHAREIMAGELISTS, LVS_AUTOARRANGE, LVS_OWNERDATA,
  LVS_NOSORTHEADER = 0x1, 0x4, 0x8, 0x40, 0x100, 0x1000, 0x8000
local WS_CHILD, WS_VISIBLE, WS_EX_CLIENTEDGE = 0x40000000, 0x10000000, 0x200
local LVS_EX_GRIDLINES, LVS_EX_HEADERDRAGDROP, LVS_EX_FULLROWSELECT, LVS_EX_DOUBLEBUFFER = 0x1, 0x10, 0x20, 0x10000


T.case("a new list has the columns Name, Size, Type, Modified, 100 wide at least, Size on the right", function()
  local list = F.create(T, root, "*.*")
  local columns = Host.Columns(list)
  local shapes = {}
  for i, column in ipairs(columns) do
    T.truthy(column.width >= 100, column.caption .. ": " .. column.width)
    shapes[i] = { caption = column.caption, align = column.align }
  end
  T.same(shapes, {
    { caption = "Name", align = "left" },
    { caption = "Size", align = "right" },
    { caption = "Type", align = "left" },
    { caption = "Modified", align = "left" },
  })
  T.eq(Host.ViewMode(list), 1, "report view")
end)

T.case("the Name column takes the width the other columns leave, never less than its default", function()
  local WS_HSCROLL, WS_VSCROLL = 0x100000, 0x200000
  local many = {}
  for i = 1, 60 do many[("file%02d.txt"):format(i)] = 1 end
  local manyRoot = T.fixture(many, "many")
  local created = 0
  local function widths(width, folder)
    created = created + 1
    local object = "NameWidth" .. created
    Host.AddListBox(object, 10, 10, width, 300)
    T.eq(Tovelgrid.Create(object, folder, "*.*"), true)
    local name, others = 0, 0
    for i, column in ipairs(Host.Columns(object)) do
      if i == 1 then name = column.width else others = others + column.width end
    end
    return object, name, others, (Host.ClientSize(Host.ListView(object)))
  end
  local _, default = widths(120, root)   -- far too narrow: the default width
  T.truthy(default >= 100, "the default is " .. default)
  for _, case in ipairs({
    {width = 300, folder = root, fills = false},    -- the others leave less than the default
    {width = 520, folder = root, fills = true},
    {width = 790, folder = root, fills = true},
    {width = 520, folder = manyRoot, fills = true, scrolls = true},   -- a vertical scroll bar takes its part
  }) do
    local object, name, others, client = widths(case.width, case.folder)
    local what = case.width .. " px, " .. Host.RowCount(object) .. " rows"
    if case.fills then
      T.eq(name + others, client, what .. ": the columns fill the client area")
      T.truthy(name > default, what .. ": wider than the default")
    else
      T.eq(name, default, what .. ": the default")
    end
    local style = Host.Style(Host.ListView(object))
    local function has(bit) return math.floor(style / bit) % 2 == 1 end
    T.eq(has(WS_VSCROLL), case.scrolls == true, what .. ": vertical scroll bar")
    T.eq(has(WS_HSCROLL), not case.fills, what .. ": horizontal scroll bar")
  end
end)

T.case("a second list gets the same captions", function()
  local list = F.create(T, root, "*.*", { AutoSort = true })
  local captions = {}
  for i, column in ipairs(Host.Columns(list)) do captions[i] = column.caption end
  T.same(captions, { "Name", "Size", "Type", "Modified" })
end)

-- flags -> the exact window style, extended window style and extended list style; the list
-- keeps its own rows (owner data)
local base = WS_CHILD + WS_VISIBLE + LVS_REPORT + LVS_SHAREIMAGELISTS + LVS_AUTOARRANGE + LVS_OWNERDATA   -- 0x50001141
local styleCases = {
  { flags = {}, style = base + LVS_SINGLESEL, exStyle = WS_EX_CLIENTEDGE, listEx = LVS_EX_DOUBLEBUFFER },
  { flags = { MultiSelect = true }, style = base, exStyle = WS_EX_CLIENTEDGE, listEx = LVS_EX_DOUBLEBUFFER },
  { flags = { AlwaysShowSelection = true }, style = base + LVS_SINGLESEL + LVS_SHOWSELALWAYS,
    exStyle = WS_EX_CLIENTEDGE, listEx = LVS_EX_DOUBLEBUFFER },
  { flags = { NoSort = true }, style = base + LVS_SINGLESEL + LVS_NOSORTHEADER, exStyle = WS_EX_CLIENTEDGE,
    listEx = LVS_EX_DOUBLEBUFFER },
  { flags = { BorderLess = true }, style = base + LVS_SINGLESEL, exStyle = 0, listEx = LVS_EX_DOUBLEBUFFER },
  { flags = { GridLines = true, HeaderDragDrop = true, FullRowSelect = true }, style = base + LVS_SINGLESEL,
    exStyle = WS_EX_CLIENTEDGE,
    listEx = LVS_EX_DOUBLEBUFFER + LVS_EX_GRIDLINES + LVS_EX_HEADERDRAGDROP + LVS_EX_FULLROWSELECT },
  { flags = { MultiSelect = true, AlwaysShowSelection = true, NoSort = true, BorderLess = true, GridLines = true },
    style = base + LVS_SHOWSELALWAYS + LVS_NOSORTHEADER, exStyle = 0,
    listEx = LVS_EX_DOUBLEBUFFER + LVS_EX_GRIDLINES },
}

T.case("flags give the window and list styles", function()
  for i, case in ipairs(styleCases) do
    local list = F.create(T, root, "*.*", case.flags)
    local style, exStyle = Host.Style(Host.ListView(list))
    T.eq(string.format("0x%08X", style), string.format("0x%08X", case.style), "case " .. i .. ": style")
    T.eq(exStyle, case.exStyle, "case " .. i .. ": extended style")
    T.eq(Host.ListExStyle(list), case.listEx, "case " .. i .. ": extended list style")
  end
end)

T.case("without MultiSelect only one row can be selected", function()
  local single = F.create(T, root, "*.*")
  Host.Select(single, {0, 1})
  T.eq(#Host.SelectedRows(single), 1, "single selection")
  local multi = F.create(T, root, "*.*", { MultiSelect = true })
  Host.Select(multi, {0, 1})
  T.eq(#Host.SelectedRows(multi), 2, "multiple selection")
end)

T.case("display modes map to the view styles; other values give large icons", function()
  local list = F.create(T, root, "*.*")
  local cases = { {0, 0}, {1, 2}, {2, 3}, {3, 1}, {7, 0}, {-1, 0}, {2.6, 1} }
  for _, case in ipairs(cases) do
    Tovelgrid.SetDisplay(list, case[1])
    T.eq(Host.ViewMode(list), case[2], "mode " .. case[1])
  end
  T.eq(Host.RowCount(list), 2, "the rows stay")
end)

T.case("the list's number is registered while it lives and stale once it is destroyed", function()
  local list = F.create(T, root, "*.*")
  local container = Host.Container(list)
  local listView = Host.ListView(list)
  local number = Host.GetProp(container, "Explorer")
  T.truthy(number ~= 0, "a number was assigned")
  T.eq(Host.Parent(listView), container, "the list sits in the container")
  T.eq(Tovelgrid.GetPath(list), root)

  Host.Destroy(list)
  T.eq(Host.IsWindow(listView), false, "the list window is gone")
  T.eq(Host.IsWindow(container), false, "the container is gone")
  Application.ResetLastError()
  T.eq(Tovelgrid.GetPath(list), "", "no instance any more")
  T.eq(Application.GetLastError(), 456882)

  local again = F.create(T, root, "*.*")
  T.truthy(Host.GetProp(Host.Container(again), "Explorer") ~= number, "a new list gets a new number")
  T.eq(Tovelgrid.GetPath(again), root)
end)

T.case("many lists created and destroyed leave the survivors working", function()
  local lists = {}
  for i = 1, 6 do lists[i] = F.create(T, root, "*.*") end
  for i = 1, 6, 2 do Host.Destroy(lists[i]) end
  for i = 2, 6, 2 do
    T.eq(Tovelgrid.GetPath(lists[i]), root, "list " .. i)
    Tovelgrid.SetPattern(lists[i], "*.none")
    T.same(F.names(lists[i]), { ".." }, "list " .. i .. " refilled")
  end
end)

T.finish()
