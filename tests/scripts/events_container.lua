-- The list's notifications as script events, with their arguments.
local T = dofile(SCRIPT_DIR .. "/_lib.lua")
local A = dofile(SCRIPT_DIR .. "/_actions.lua")

local folder = T.fixture({["a.txt"] = 1, ["b.txt"] = 1, ["Sub"] = {["inner.txt"] = 1}})
A.instance("Ev", folder, nil, {AutoSort = true})
local name, events = T.recorder()
Tovelgrid.SetCallback("Ev", name)

local function row(text) return T.rowOf("Ev", text) end
local function only(event)
  local out = {}
  for _, e in ipairs(events.only(event)) do out[#out + 1] = e[3] end
  return out
end
local function fresh(path)
  Tovelgrid.SetPath("Ev", path or folder)
  Host.Pump(0)
  events.clear()
end

T.case("OnClick on a row and on empty space", function()
  fresh()
  Host.Click("Ev", row("a.txt"))
  Host.Click("Ev", -1)
  T.same(only("OnClick"), {folder .. "a.txt", ""})
  T.truthy(events[1] and events[1][1] == "Ev", "the object name comes first")
end)

T.case("OnDoubleClick on a file and on '..'", function()
  fresh()
  Host.DoubleClick("Ev", row("b.txt"))
  T.same(only("OnDoubleClick"), {folder .. "b.txt"})
  T.eq(Tovelgrid.GetPath("Ev"), folder, "a file is not opened")
  fresh()
  Host.DoubleClick("Ev", row(".."))
  T.same(only("OnDoubleClick"), {folder .. ".."})
end)

T.case("OnDoubleClick on a folder is reported before the list opens it", function()
  fresh()
  local shownDuringCallback
  local record = _G[name]
  _G[name] = function(object, event, argument)
    if event == "OnDoubleClick" then shownDuringCallback = Tovelgrid.GetPath(object) end
    record(object, event, argument)
  end
  Host.DoubleClick("Ev", row("Sub"))
  _G[name] = record
  T.same(only("OnDoubleClick"), {folder .. "Sub\\"})
  T.eq(shownDuringCallback, folder, "the old folder is still shown during the callback")
  T.eq(Tovelgrid.GetPath("Ev"), folder .. "Sub\\", "the list opens the folder after the callback")
  T.same(A.sortedNames("Ev"), {"..", "inner.txt"})
end)

T.case("OnDoubleClick on drive C in the drive list", function()
  fresh("")
  local c
  for i, r in ipairs(Host.Rows("Ev")) do if r.kind == 2 then c = i - 1 end end
  Host.DoubleClick("Ev", c)
  T.same(only("OnDoubleClick"), {"C:\\"})
end)

T.case("OnReturn and OnKey", function()
  fresh()
  Host.Select("Ev", {row("a.txt")}, row("a.txt"))
  Host.Key("Ev", A.VK_RETURN)
  T.same(only("OnReturn"), {folder .. "a.txt"})
  T.same(only("OnKey"), {"13"})
  events.clear()
  Host.Key("Ev", A.VK_F5)
  T.same(only("OnKey"), {"116"})
end)

T.case("OnRightClick and OnRightDoubleClick report the selected row", function()
  fresh()
  Host.RightClick("Ev", row("b.txt"))
  T.same(only("OnRightClick"), {folder .. "b.txt"})
  Host.RightDoubleClick("Ev", row("a.txt"))
  T.same(only("OnRightDoubleClick"), {folder .. "a.txt"})
end)

T.case("OnHeaderClick and OnHeaderRightClick", function()
  fresh()
  Host.HeaderClick("Ev", 2)
  T.same(only("OnHeaderClick"), {"2"})
  Host.HeaderRightClick("Ev", 1)
  Host.HeaderRightClick("Ev", 10)
  T.same(only("OnHeaderRightClick"), {"1", "-1"})
  T.same(only("OnRightClick"), {}, "a header right-click is no row right-click")
end)

T.case("no OnHeaderClick with NoSort", function()
  A.instance("NoSortList", folder, nil, {NoSort = true})
  local n, e = T.recorder()
  Tovelgrid.SetCallback("NoSortList", n)
  Host.HeaderClick("NoSortList", 0)
  T.same(e.only("OnHeaderClick"), {})
end)

T.case("OnSetFocus and OnKillFocus", function()
  fresh()
  Host.FocusPage()
  events.clear()
  Host.Focus("Ev")
  Host.FocusPage()
  local focus = {}
  for _, e in ipairs(events) do
    if e[2] == "OnSetFocus" or e[2] == "OnKillFocus" then focus[#focus + 1] = {e[2], e[3]} end
  end
  T.same(focus, {{"OnSetFocus", ""}, {"OnKillFocus", ""}})
end)

T.case("events before SetCallback are dropped", function()
  A.instance("Silent", folder)
  Host.Click("Silent", 1)
  T.same(Host.MessageBoxes(), {})
  for _, e in ipairs(events) do T.truthy(e[1] ~= "Silent", "an event of Silent: " .. e[2]) end
end)

T.case("a fill of many rows reports no event", function()
  local big = Host.TempDir("many")
  Host.MakeFiles(big, 3000, "file", {"txt", "log"})
  fresh()
  Tovelgrid.SetPath("Ev", big)
  T.eq(Host.RowCount("Ev"), 3001)
  T.eq(#events, 0)
  Tovelgrid.SetPath("Ev", folder)
end)

T.finish()
