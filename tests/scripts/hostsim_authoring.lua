-- The Host helpers made for script authors: sort marks, the display mode in the plugin's
-- numbering, screenshots, drops at a point and typed text, on hostsim's own list view and on
-- the plugin's.
local T = require("hostsim.test")   -- the built-in copy of _lib.lua

local LVN_KEYDOWN = -155
local fixture = T.fixture({["alpha.txt"] = 1, ["beta.txt"] = 2, ["report.doc"] = 3, ["readme.txt"] = 4})

local function testList(name)
  return Host.AddTestList(name, 420, 10, 360, 200, {"Name", "Size", "Type"},
    {{"apple", "1", "a"}, {"banana", "2", "b"}, {"blueberry", "3", "c"}, {"cherry", "4", "d"}})
end

local function marks(object, columns)
  local out = {}
  for column = 0, columns - 1 do out[#out + 1] = Host.SortMark(object, column) end
  return out
end

T.case("SortMark reads the header items' sort marks", function()
  testList("Marked")
  T.same(marks("Marked", 3), {"", "", ""}, "no marks at first")
  -- hostsim's own list marks its sorted column as a sortable list does
  for _, step in ipairs({
    {1, {"", "up", ""}},
    {1, {"", "down", ""}},
    {0, {"up", "", ""}},
    {2, {"", "", "up"}},
  }) do
    Host.HeaderClick("Marked", step[1])
    T.same(marks("Marked", 3), step[2], "after a click on column " .. step[1])
  end
  T.eq(Host.SortMark("Marked", 3), nil, "no such header item")
  T.eq(Host.SortMark("Marked", -1), nil, "negative column")
  Host.Destroy("Marked")

  Host.AddListBox("Plugin", 10, 10, 400, 200)
  T.eq(Tovelgrid.Create("Plugin", fixture, "*.*", {AutoSort = true}), true)
  Host.HeaderClick("Plugin", 1)
  T.same(marks("Plugin", 4), {"", "up", "", ""}, "the plugin's header marks its sort column")
  T.eq(Host.SortMark("Plugin", 4), nil, "four columns")
  Host.Destroy("Plugin")
end)

T.case("DisplayMode answers in the numbering of the display constants", function()
  Host.AddListBox("Modes", 10, 10, 400, 200)
  T.eq(Tovelgrid.Create("Modes", fixture), true)
  T.eq(Host.DisplayMode("Modes"), Tovelgrid_Report, "a new list")
  -- constant, view style bits as ViewMode gives them
  for _, case in ipairs({
    {Tovelgrid_LargeIcon, 0}, {Tovelgrid_SmallIcon, 2}, {Tovelgrid_List, 3}, {Tovelgrid_Report, 1},
  }) do
    Tovelgrid.SetDisplay("Modes", case[1])
    T.eq(Host.DisplayMode("Modes"), case[1], "mode " .. case[1])
    T.eq(Host.ViewMode("Modes"), case[2], "style of mode " .. case[1])
  end
  Host.Destroy("Modes")
end)

-- Width, height and a pixel reader of a 24-bit bottom-up BMP file.
local function readBmp(path)
  local file = assert(io.open(path, "rb"))
  local data = file:read("*a")
  file:close()
  local function number(offset, bytes)
    local value = 0
    for i = bytes, 1, -1 do value = value * 256 + data:byte(offset + i) end
    return value
  end
  T.eq(data:sub(1, 2), "BM", "BMP signature")
  T.eq(number(2, 4), #data, "file size in the header")
  local width, height, bits = number(18, 4), number(22, 4), number(28, 2)
  T.eq(bits, 24, "bits per pixel")
  local stride = math.floor((width * 3 + 3) / 4) * 4
  T.eq(#data, number(10, 4) + stride * height, "pixel data fills the file")
  local function pixel(x, y)   -- from the top left
    local at = number(10, 4) + (height - 1 - y) * stride + x * 3
    return {data:byte(at + 3), data:byte(at + 2), data:byte(at + 1)}   -- red, green, blue
  end
  return width, height, pixel
end

T.case("Screenshot writes the page window as a BMP file", function()
  Host.AddListBox("Shot", 40, 60, 300, 200)
  T.eq(Tovelgrid.Create("Shot", fixture), true)
  local path = Host.TempDir("shot") .. "page.bmp"
  local width, height = Host.Screenshot(path)
  local _, _, pageWidth, pageHeight = Host.WindowRect(Host.Page())
  T.same({width, height}, {pageWidth, pageHeight}, "the whole page window")
  local fileWidth, fileHeight, pixel = readBmp(path)
  T.same({fileWidth, fileHeight}, {width, height}, "size in the file")
  -- the client area sits inside the frame, below the caption
  local clientWidth, clientHeight = Host.ClientSize(Host.Page())
  local border = (pageWidth - clientWidth) / 2
  local top = pageHeight - clientHeight - border
  local inList = pixel(border + 40 + 150, top + 60 + 150)   -- empty space below the rows
  local onPage = pixel(pageWidth - 20, pageHeight - 20)
  T.same(inList, {255, 255, 255}, "the list's background")
  T.truthy(onPage[1] ~= 255 or onPage[2] ~= 255 or onPage[3] ~= 255, "the page's background " .. T.show(onPage))
  T.raises(function() Host.Screenshot("C:\\no-such-folder-for-tovelgrid\\x.bmp") end,
    "Host.Screenshot: C:\\no-such-folder-for-tovelgrid\\x.bmp: cannot take or write the image")
  Host.Destroy("Shot")
end)

T.case("DropFilesAt drops on the window under the point that accepts files", function()
  testList("DropList")   -- its container accepts files; at 420, 10 on the page, 360 by 200
  Host.AddListBox("Target", 10, 250, 300, 200)
  T.eq(Tovelgrid.Create("Target", fixture), true)
  local name, events = T.recorder()
  Tovelgrid.SetCallback("Target", name)
  Host.TestListEvents()

  T.eq(Host.DropFilesAt(500, 100, {"C:\\a.txt", "C:\\b"}), Host.Container("DropList"), "on hostsim's list")
  local drops = {}
  for _, e in ipairs(Host.TestListEvents()) do if e.source == "drop" then drops[#drops + 1] = e.text end end
  T.same(drops, {"C:\\a.txt", "C:\\b"})

  T.eq(Host.DropFilesAt(100, 300, {"C:\\a.txt"}), nil, "the plugin's list before SetDropFiles")
  T.eq(Host.DropFilesAt(5, 5, {"C:\\a.txt"}), nil, "the page itself")
  Tovelgrid.SetDropFiles("Target", true)
  T.eq(Host.DropFilesAt(100, 300, {"C:\\one.txt", "C:\\two.txt"}), Host.Container("Target"), "after SetDropFiles")
  T.same(events.only("OnDropFile"), {{"Target", "OnDropFile", "C:\\one.txt"}, {"Target", "OnDropFile", "C:\\two.txt"}})
  events.clear()
  T.eq(Host.DropFilesAt(100, 200, {"C:\\x.txt"}), nil, "above the list: the page")
  T.same(events.only("OnDropFile"), {})
  Host.Destroy("DropList")
  Host.Destroy("Target")
end)

T.case("Type sends characters to the focused window; a list view searches by them", function()
  testList("Typed")
  Host.Focus("Typed")
  Host.TestListEvents()
  T.eq(Host.Type("bl"), Host.ListView("Typed"), "typed into the focused list view")
  T.same(Host.SelectedRows("Typed"), {2}, "type-ahead selects blueberry")
  local keys = {}
  for _, e in ipairs(Host.TestListEvents()) do if e.code == LVN_KEYDOWN then keys[#keys + 1] = e.item end end
  T.same(keys, {string.byte("B"), string.byte("L")}, "each character's key goes down")
  Host.Destroy("Typed")

  Host.AddListBox("TypedPlugin", 10, 10, 400, 200)
  T.eq(Tovelgrid.Create("TypedPlugin", fixture, "*.*", {AutoSort = true}), true)
  local name, events = T.recorder()
  Tovelgrid.SetCallback("TypedPlugin", name)
  Host.Focus("TypedPlugin")
  Host.Pump(600)   -- a pause ends the list view's earlier search
  Host.Type("rep")
  T.same(Host.SelectedRows("TypedPlugin"), {T.rowOf("TypedPlugin", "report.doc")}, "report.doc selected")
  local typed = {}
  for _, e in ipairs(events.only("OnKey")) do typed[#typed + 1] = e[3] end
  T.same(typed, {"82", "69", "80"}, "OnKey for R, E, P")
  Host.Destroy("TypedPlugin")
end)

T.finish()
