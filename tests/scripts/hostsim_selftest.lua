-- Self-test of the host simulator: its services, objects, message-box capture, file helpers,
-- the input helpers (on a list view hostsim builds itself) and the test library. Needs nothing
-- of the plugin beyond a loadable module.
local T = dofile(SCRIPT_DIR .. "/_lib.lua")

local NM_CLICK, NM_DBLCLK, NM_RCLICK, NM_RETURN = -2, -3, -5, -4
local LVN_COLUMNCLICK, LVN_ITEMACTIVATE, LVN_KEYDOWN = -108, -114, -155
local VK_RETURN, VK_DOWN = 0x0D, 0x28

local function codes(events, source)
  local out = {}
  for _, e in ipairs(events) do
    if e.source == source then out[#out + 1] = e.code end
  end
  return out
end

local function has(list, value)
  for _, v in ipairs(list) do if v == value then return true end end
  return false
end

T.case("host services", function()
  T.eq(type(_tblErrorMessages), "table", "_tblErrorMessages")
  Application.SetLastError(456881)
  T.eq(Application.GetLastError(), 456881, "last error kept")
  Application.ResetLastError()
  T.eq(Application.GetLastError(), 0, "last error reset")
  T.eq(Debug.GetSyntaxErrorString("bad call"), "[host] bad call")
  T.eq(Dialog.Message("Title", "Body", 0, 0), 1)
  T.same(Host.MessageBoxes(), {{caption = "Title", text = "Body", pageEnabled = true, kind = "dialog"}})
end)

T.case("list views are common controls version 6", function()
  local path = Host.ModulePath("comctl32.dll"):lower()
  T.truthy(path:find("common%-controls_6595b64144ccf1df_6%.") ~= nil, "comctl32 from " .. path)
end)

T.case("objects and their types", function()
  local page = Host.Page()
  T.eq(Host.WindowText(page), "hostsim")
  T.truthy(Host.IsVisible(page), "page visible")
  local box = Host.AddListBox("SelfList", 10, 20, 300, 200)
  T.eq(Host.ClassName(box):upper(), "LISTBOX")
  T.eq(Host.Parent(box), page)
  T.eq(Host.Window("SelfList"), box)
  T.eq(Page.GetObjectType("SelfList"), 9)
  T.eq(DialogEx.GetObjectType("SelfList"), -1)
  T.eq(Page.GetObjectType("Nothing"), -1)
  T.same(ListBox.GetProperties("SelfList"), {WindowHandle = box, X = 10, Y = 20, Width = 300, Height = 200})
  T.eq(ListBox.GetProperties("Nothing"), nil)
  T.same({Host.WindowRect(box)}, {10, 20, 300, 200})

  Host.AddObject("SelfLabel", 3)
  T.eq(Page.GetObjectType("SelfLabel"), 3)
  local onDialog = Host.AddListBox("DialogList", 5, 5, 100, 100, "dialog")
  T.eq(DialogEx.GetObjectType("DialogList"), 9)
  T.eq(Page.GetObjectType("DialogList"), -1)
  T.truthy(Host.Parent(onDialog) ~= page, "dialog list box lives on the dialog")

  Host.Resize("SelfList", 250, 150)
  T.same({Host.ClientSize(box)}, {Host.ClientSize(box)}, "client size readable")
  local _, _, w, h = Host.WindowRect(box)
  T.same({w, h}, {250, 150}, "resized")
  T.eq(Host.Destroy("SelfList"), true)
  T.eq(Host.IsWindow(box), false)
  T.eq(Page.GetObjectType("SelfList"), -1, "destroyed object is forgotten")
  T.raises(function() Host.Resize("SelfList", 1, 1) end, "unknown host object 'SelfList'")
  Host.Destroy("SelfLabel")
  Host.Destroy("DialogList")
end)

T.case("message boxes are captured and closed", function()
  T.eq(Host.MessageBox("Caption A", "Text A"), 1, "closed with OK")
  T.eq(Host.MessageBox("Caption B", "Text B", 4), 7, "yes/no box closed with No")
  local boxes = Host.MessageBoxes()
  T.same(boxes, {
    {caption = "Caption A", text = "Text A", pageEnabled = false, kind = "box"},
    {caption = "Caption B", text = "Text B", pageEnabled = false, kind = "box"},
  })
  T.same(Host.MessageBoxes(), {}, "list cleared by reading")
  T.truthy(Host.IsEnabled(Host.Page()), "page enabled again")
end)

T.case("files", function()
  local dir = Host.TempDir("selftest-files")
  T.truthy(dir:match("^C:\\tovel%-tests\\selftest%-files%-%d+\\$"), "temp dir name " .. dir)
  T.same(Host.ListDir(dir), {}, "fresh and empty")
  Host.WriteFile(dir .. "a.txt", 10)
  Host.WriteText(dir .. "b.txt", "hello")
  Host.MakeDir(dir .. "Sub")
  Host.WriteFile(dir .. "huge.bin", 5 * 1024 ^ 3)
  T.same(Host.ListDir(dir), {"Sub", "a.txt", "b.txt", "huge.bin"})
  Host.SetAttributes(dir .. "a.txt", 0x3)
  T.eq(Host.GetAttributes(dir .. "a.txt") % 8, 3, "hidden and read-only")
  T.eq(Host.GetAttributes(dir .. "missing"), nil)
  Host.Rename(dir .. "b.txt", dir .. "c.txt")
  T.eq(Host.Exists(dir .. "b.txt"), false)
  T.eq(Host.Exists(dir .. "c.txt"), true)
  Host.Remove(dir .. "a.txt")
  Host.Remove(dir .. "Sub")
  T.same(Host.ListDir(dir), {"c.txt", "huge.bin"})
  T.raises(function() Host.Remove(dir .. "missing") end,
    "Host.Remove: " .. dir .. "missing: error 2")

  local many = Host.TempDir("selftest-many")
  T.eq(Host.MakeFiles(many, 30, "Item", {"txt", ".DOC", ""}), 30)
  local names = Host.ListDir(many)
  T.eq(#names, 30)
  T.truthy(has(names, "Item01.txt") and has(names, "ITEM02.DOC") and has(names, "item03"), "mixed case names")
  T.truthy(has(names, "Item04.TXT"), "extension case alternates per cycle")

  T.eq(Host.RemoveTree(dir), true)
  T.eq(Host.Exists(dir), false)
  Host.RemoveTree(many)
end)

T.case("test library", function()
  T.raises(function() error("exact text", 0) end, "exact text")
  T.raises(function() error("with position") end, "with position")
  T.raises(function() T.eq(1, 2) end)
  T.raises(function() T.same({1, {2}}, {1, {3}}) end)
  T.same({a = {1, 2}, b = "x"}, {b = "x", a = {1, 2}})

  local dir = T.fixture({["A"] = {["inner.txt"] = 3}, ["c.txt"] = 100, ["B.txt"] = {size = 5, attrs = 0x3}})
  T.same(Host.ListDir(dir), {"A", "B.txt", "c.txt"})
  T.same(Host.ListDir(dir .. "A"), {"inner.txt"})
  T.eq(Host.GetAttributes(dir .. "B.txt") % 4, 3)
  Host.SetAttributes(dir .. "B.txt", 0x80)
  Host.RemoveTree(dir)

  local name, events = T.recorder()
  _G[name]("Obj", "OnClick", "C:\\x")
  T.same(events, {{"Obj", "OnClick", "C:\\x"}})
  events.clear()
  T.eq(#events, 0)
end)

T.case("reading and driving a list view", function()
  Host.AddTestList("Driven", 10, 10, 400, 250, {"Name", "Size"},
    {{"alpha", "1"}, {"beta", "22"}, {"gamma", "333"}})
  T.eq(Host.RowCount("Driven"), 3)
  T.same(Host.Columns("Driven"), {
    {caption = "Name", width = 100, align = "left"},
    {caption = "Size", width = 100, align = "right"},
  })
  local rows = Host.Rows("Driven")
  T.same({rows[2][1], rows[2][2], rows[2].kind}, {"beta", "22", 101})
  T.same(Host.Row("Driven", 2), rows[3], "one row")
  T.eq(Host.Row("Driven", 3), nil, "no row past the end")
  T.eq(Host.ViewMode("Driven"), 1, "report view")
  T.eq(Host.ClassName(Host.Container("Driven")), "HostsimTestContainer")
  T.eq(Host.Parent(Host.ListView("Driven")), Host.Container("Driven"))

  Host.Click("Driven", 1)
  local events = Host.TestListEvents()
  T.truthy(has(codes(events, "list"), NM_CLICK), "click gives NM_CLICK: " .. T.show(codes(events, "list")))
  T.same(Host.SelectedRows("Driven"), {1})
  T.truthy(Host.Rows("Driven")[2].selected and Host.Rows("Driven")[2].focused, "row 1 selected and focused")

  Host.DoubleClick("Driven", 2)
  events = codes(Host.TestListEvents(), "list")
  T.truthy(has(events, NM_DBLCLK) and has(events, LVN_ITEMACTIVATE), "double-click: " .. T.show(events))

  Host.RightClick("Driven", 0)
  T.truthy(has(codes(Host.TestListEvents(), "list"), NM_RCLICK), "right click gives NM_RCLICK")

  Host.Key("Driven", VK_RETURN)
  events = codes(Host.TestListEvents(), "list")
  T.truthy(has(events, LVN_KEYDOWN) and has(events, NM_RETURN), "Return: " .. T.show(events))
  Host.Key("Driven", VK_DOWN)
  T.eq(Host.SelectedRows("Driven")[1], 1, "Down moves the selection")

  Host.HeaderClick("Driven", 1)
  events = Host.TestListEvents()
  local clicked
  for _, e in ipairs(events) do if e.code == LVN_COLUMNCLICK then clicked = e.item end end
  T.eq(clicked, 1, "column click on column 1")

  Host.HeaderRightClick("Driven", 5)
  events = Host.TestListEvents()
  T.truthy(has(codes(events, "header"), NM_RCLICK), "header right click forwarded: " .. T.show(events))

  Host.Select("Driven", {0, 2}, 2)
  T.same(Host.SelectedRows("Driven"), {0, 2})
  T.truthy(Host.Rows("Driven")[3].focused, "focus row set")
  Host.Click("Driven", -1)
  T.same(Host.SelectedRows("Driven"), {}, "click below the rows clears the selection")

  T.eq(Host.DropFiles("Driven", {"C:\\one.txt", "C:\\two"}), true)
  local drops = {}
  for _, e in ipairs(Host.TestListEvents()) do if e.source == "drop" then drops[#drops + 1] = e.text end end
  T.same(drops, {"C:\\one.txt", "C:\\two"})

  Host.Focus("Driven")
  T.eq(Host.Focused(), Host.ListView("Driven"))
  Host.FocusPage()
  T.eq(Host.Focused(), Host.Page())
  Host.Destroy("Driven")
end)

T.case("drops without a taker", function()
  Host.AddListBox("Plain", 10, 10, 100, 100)
  T.eq(Host.DropFiles("Plain", {"C:\\x"}), false)
  Host.Destroy("Plain")
end)

T.case("pumping", function()
  local page = Host.Page()
  T.eq(Host.PumpUntil(function() return true end, 100), true)
  T.eq(Host.PumpUntil(function() return false end, 30), false)
  Host.PostMessage(page, 0x111, 77, 0)   -- WM_COMMAND reaches the page
  Host.Pump(0)
  Host.PostMessage(page, 0x111, 78, 5)
  Host.Pump(20)
  T.same(Host.PageMessages(), {{message = 0x111, wParam = 77, lParam = 0}, {message = 0x111, wParam = 78, lParam = 5}})
  T.same(Host.PageMessages(), {}, "list cleared by reading")
  local polls = 0
  T.eq(Host.PumpUntil(function() polls = polls + 1; return polls == 3 end, 5000), true, "polls until true")
  T.eq(polls, 3)
end)

T.case("plugin access", function()
  T.truthy(Host.PluginPath():lower():match("%.lmd$") or Host.PluginPath():lower():match("%.dll$"), "plugin path")
  local exports = Host.Exports()
  T.truthy(has(exports, "velPlg_Action_RegisterActions"), "export list")
  local name = Host.PluginTexts().name
  local result, size, text, untouched = Host.PluginInfo("velPlg_GetPluginName", 0)
  T.same({result, size, text, untouched}, {-1, #name, "", true}, "length query")
  result, size, text, untouched = Host.PluginInfo("velPlg_GetPluginName", #name, #name + 10)
  T.same({result, size, text, untouched}, {#name, #name, name, true}, "text fetch")
  T.raises(function() Host.PluginCall("NoSuchExport") end, "the plugin has no export 'NoSuchExport'")
end)

T.case("unloading and loading the plugin again", function()
  local name = Host.PluginTexts().name
  local registered = Tovelgrid ~= nil
  T.eq(Host.FreePlugin(), true)
  T.eq(Tovelgrid, nil, "the table went with the module")
  T.raises(function() Host.Exports() end, "the plugin is not loaded")
  T.eq(Host.FreePlugin(), false, "nothing left to free")
  T.eq(Host.LoadPlugin(), true)
  T.eq(Host.PluginTexts().name, name)
  T.eq(Tovelgrid ~= nil, registered, "registered again")
  T.eq(Host.LoadPlugin("C:\\no\\such.lmd"), false)
  T.eq(Host.LoadPlugin(), true, "the last good path is kept")
end)

T.finish()
