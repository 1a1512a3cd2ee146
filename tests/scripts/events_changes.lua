-- OnSelectionChanged and OnFolderChanged of a list created with ReportChanges: one event per
-- change of a turn, whatever caused it, and none of them without the flag; Ctrl+A; the events'
-- path of a folder whose name starts with a blank.
local T = dofile(SCRIPT_DIR .. "/_lib.lua")
local F = dofile(SCRIPT_DIR .. "/_filelist.lua")

local VK_RETURN, VK_END, VK_HOME, VK_DOWN, VK_A = 0x0D, 0x23, 0x24, 0x28, 0x41
local Changes = { "OnSelectionChanged", "OnFolderChanged" }
local Wait = 3000

-- Rows with AutoSort: 0 "..", 1 " old", 2 "Sub", 3 "a.txt", 4 "abc.log", 5 "b.txt", 6 "c.txt".
local function fixture()
  return T.fixture({ [" old"] = {}, Sub = { ["in.txt"] = 1 }, ["a.txt"] = 1, ["abc.log"] = 1, ["b.txt"] = 1,
    ["c.txt"] = 1 })
end

-- A fresh list in a fresh folder with a recorder whose start-up events are gone.
local function listIn(folder, flags)
  local list = F.create(T, folder, "*.*", flags)
  local name, events = T.recorder()
  Tovelgrid.SetCallback(list, name)
  Host.Pump(0)
  events.clear()
  return list, events
end

local function select(list, row)
  Host.Select(list, { row }, row)
  Host.Pump(0)
end

-- Each case: start (optional, its events not counted), act, and the change events it gives,
-- from the list's folder f (with a final backslash).
local cases = {
  { "mouse click", nil, function(l) Host.Click(l, 3) end, function(f) return { { "OnSelectionChanged", f .. "a.txt" } } end },
  { "Ctrl+click adds a row", function(l) Host.Click(l, 3) end, function(l) Host.Click(l, 6, "ctrl") end,
    function(f) return { { "OnSelectionChanged", f .. "a.txt" } } end },
  { "Shift+click range: one event", function(l) Host.Click(l, 3) end, function(l) Host.Click(l, 6, "shift") end,
    function(f) return { { "OnSelectionChanged", f .. "a.txt" } } end },
  { "arrow down", function(l) Host.Click(l, 3) end, function(l) Host.Key(l, VK_DOWN) end,
    function(f) return { { "OnSelectionChanged", f .. "abc.log" } } end },
  { "Home", function(l) Host.Click(l, 3) end, function(l) Host.Key(l, VK_HOME) end,
    function(f) return { { "OnSelectionChanged", f .. ".." } } end },
  { "End", function(l) Host.Click(l, 3) end, function(l) Host.Key(l, VK_END) end,
    function(f) return { { "OnSelectionChanged", f .. "c.txt" } } end },
  { "Shift+End over the rows: one event", function(l) Host.Click(l, 1) end,
    function(l) Host.Key(l, VK_END, "shift") end, function(f) return { { "OnSelectionChanged", f .. " old\\" } } end },
  { "type-ahead", function(l) Host.Click(l, 3) end, function(l) Host.Focus(l); Host.Type("b") end,
    function(f) return { { "OnSelectionChanged", f .. "b.txt" } } end },
  { "Ctrl+A", function(l) Host.Click(l, 3) end, function(l) Host.Key(l, VK_A, "ctrl") end,
    function(f) return { { "OnSelectionChanged", f .. ".." } } end },
  { "a refresh that keeps the selection", function(l) select(l, 5) end,
    function(l, f)
      Host.WriteFile(f .. "new.txt", 1)
      T.truthy(Host.PumpUntil(function() return T.rowOf(l, "new.txt") ~= nil end, Wait), "the refresh")
    end, function() return {} end },
  { "a refresh that loses the selected file", function(l) select(l, 5) end,
    function(l, f)
      Host.Remove(f .. "b.txt")
      T.truthy(Host.PumpUntil(function() return T.rowOf(l, "b.txt") == nil end, Wait), "the refresh")
    end, function() return { { "OnSelectionChanged", "" } } end },
  { "SetPath with a row selected", function(l) select(l, 3) end,
    function(l, f) Tovelgrid.SetPath(l, f .. "Sub\\") end,
    function(f) return { { "OnFolderChanged", f .. "Sub\\" }, { "OnSelectionChanged", "" } } end },
  { "SetPath to the folder shown: no change", nil, function(l, f) Tovelgrid.SetPath(l, f) end,
    function() return {} end },
  { "SetPattern: the same folder", nil, function(l) Tovelgrid.SetPattern(l, "*.txt") end, function() return {} end },
  { "double-click into a folder", nil, function(l) Host.DoubleClick(l, 2) end,
    function(f) return { { "OnFolderChanged", f .. "Sub\\" }, { "OnSelectionChanged", "" } } end },
  { "double-click on '..'", function(l, f) Tovelgrid.SetPath(l, f .. "Sub\\") end,
    function(l) Host.DoubleClick(l, 0) end,
    function(f) return { { "OnFolderChanged", f }, { "OnSelectionChanged", "" } } end },
  { "Return on a folder whose name starts with a blank", function(l) Host.Click(l, 1) end,
    function(l) Host.Key(l, VK_RETURN) end,
    function(f) return { { "OnFolderChanged", f .. " old\\" }, { "OnSelectionChanged", "" } } end },
}

T.case("with ReportChanges: one event per change, after the list has settled", function()
  for _, c in ipairs(cases) do
    local what, start, act, expected = c[1], c[2], c[3], c[4]
    local folder = fixture()
    local list, events = listIn(folder, { AutoSort = true, MultiSelect = true, ReportChanges = true })
    if start then start(list, folder); Host.Pump(0) end
    events.clear()
    act(list, folder)
    Host.Pump(0)
    local got = {}
    for _, e in ipairs(events.only(Changes)) do got[#got + 1] = { e[2], e[3] } end
    T.same(got, expected(folder), what)
    Host.Destroy(list)
  end
end)

T.case("without the flag the same actions give only the eleven events", function()
  local known = { OnClick = true, OnDoubleClick = true, OnReturn = true, OnRightClick = true,
    OnRightDoubleClick = true, OnHeaderClick = true, OnHeaderRightClick = true, OnKey = true, OnSetFocus = true,
    OnKillFocus = true, OnDropFile = true }
  for _, c in ipairs(cases) do
    local folder = fixture()
    local list, events = listIn(folder, { AutoSort = true, MultiSelect = true })
    if c[2] then c[2](list, folder) end
    c[3](list, folder)
    Host.Pump(0)
    for _, e in ipairs(events) do T.truthy(known[e[2]], c[1] .. ": " .. e[2]) end
    Host.Destroy(list)
  end
end)

T.case("Create and a vanished folder", function()
  local base = T.fixture({ Gone = { ["a.txt"] = 1 } })
  local folder = base .. "Gone\\"
  Host.AddListBox("Fresh", 10, 10, 400, 300)
  local name, events = T.recorder()
  T.eq(Tovelgrid.Create("Fresh", folder, "*.*", { ReportChanges = true }), true)
  Tovelgrid.SetCallback("Fresh", name)
  Host.Pump(0)
  T.same(events.only(Changes), { { "Fresh", "OnFolderChanged", folder } }, "after Create")

  events.clear()
  select("Fresh", 1)
  events.clear()
  T.eq(os.execute('rmdir /s /q "' .. base .. 'Gone"'), 0)
  T.truthy(Host.PumpUntil(function() return Host.RowCount("Fresh") == 1 end, 5000), "the list shows '..' alone")
  Host.Pump(0)
  -- the folder text stays (GetPath names it), so only the selection changed
  T.same(events.only(Changes), { { "Fresh", "OnSelectionChanged", "" } }, "the vanished folder")
  events.clear()
  Host.DoubleClick("Fresh", 0)
  T.same(events.only("OnFolderChanged"), { { "Fresh", "OnFolderChanged", base } }, "'..' leads up")
  Host.Destroy("Fresh")
end)

T.case("a callback that changes the folder inside OnFolderChanged hears of it once more", function()
  local folder = fixture()
  local list = F.create(T, folder, "*.*", { ReportChanges = true })
  local seen = {}
  ChangeFollower = function(_, event, argument)
    if event ~= "OnFolderChanged" then return end
    seen[#seen + 1] = argument
    if #seen == 1 then Tovelgrid.SetPath(list, folder .. "Sub\\") end
  end
  Tovelgrid.SetCallback(list, "ChangeFollower")
  Host.Pump(0)
  T.same(seen, { folder, folder .. "Sub\\" })
  T.eq(Tovelgrid.GetPath(list), folder .. "Sub\\")
  Host.Destroy(list)
end)

T.case("Ctrl+A selects every row of a MultiSelect list only; OnKey arrives either way", function()
  local folder = fixture()
  for _, c in ipairs({ { { MultiSelect = true }, 7 }, { {}, 1 } }) do
    local list, events = listIn(folder, c[1])
    Host.Click(list, 3)
    events.clear()
    Host.Key(list, VK_A, "ctrl")
    T.eq(#Host.SelectedRows(list), c[2], "selected rows")
    T.same(events.only("OnKey"), { { list, "OnKey", "65" } })
    Host.Key(list, VK_A)
    T.eq(#Host.SelectedRows(list), c[2], "A alone selects nothing more")
    Host.Destroy(list)
  end
end)

T.case("events on a folder whose name starts with a blank use its own name", function()
  local folder = fixture()
  local list, events = listIn(folder, { AutoSort = true })
  T.eq(Host.Rows(list)[2][1], " old")
  Host.Click(list, 1)
  Host.Key(list, VK_RETURN)
  T.same(events.only({ "OnClick", "OnReturn" }),
    { { list, "OnClick", folder .. " old\\" }, { list, "OnReturn", folder .. " old\\" } })
  T.eq(Tovelgrid.GetPath(list), folder .. " old\\", "Return opened it")
  Tovelgrid.SetPath(list, folder)
  events.clear()
  Host.DoubleClick(list, 1)
  T.same(events.only("OnDoubleClick"), { { list, "OnDoubleClick", folder .. " old\\" } })
  T.eq(Tovelgrid.GetPath(list), folder .. " old\\")
  Host.Destroy(list)

  local drives, driveEvents = listIn("", {})
  local c = F.indexOfKind(drives, 2)
  local documents = F.indexOfKind(drives, F.MyDocuments)
  Host.Click(drives, c)
  if documents then Host.Click(drives, documents) end
  local paths = {}
  for _, e in ipairs(driveEvents.only("OnClick")) do paths[#paths + 1] = e[3] end
  T.eq(paths[1], "C:\\", "a drive row reports its root")
  if documents then
    T.truthy(paths[2]:match("\\$") and paths[2] ~= "C:\\", "the documents row its folder: " .. tostring(paths[2]))
  end
  Host.Destroy(drives)
end)

T.finish()
