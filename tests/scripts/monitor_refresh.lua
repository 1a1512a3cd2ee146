-- The folder monitor: changes on disk show up by themselves, with the list's sort, pattern and
-- selection kept; which lists are watched after navigation; queued changes cost one fill.
local T = dofile(SCRIPT_DIR .. "/_lib.lua")
local F = dofile(SCRIPT_DIR .. "/_filelist.lua")

local FolderChangedMessage = 0x3340
local WM_COMMAND, SelectionChanged = 0x111, 0x3000000
local Wait = 3000   -- ms; a change arrives in well under a second

local function shows(list, name) return function() return T.rowOf(list, name) ~= nil end end
local function lacks(list, name) return function() return T.rowOf(list, name) == nil end end

-- A refresh that restores a selection sends selection-change commands; a list that is not
-- refreshed sends none.
local selectionCommands = F.selectionCommands

-- True when the list is refreshed after a file is written into folder (the list has a row
-- selected, which a refresh selects again).
local function refreshesAfter(list, change)
  Host.Select(list, { 0 }, 0)
  Host.Pump(50)
  Host.PageMessages()
  change()
  local seen = 0
  Host.PumpUntil(function() seen = seen + selectionCommands(list); return seen > 0 end, 1000)
  return seen > 0
end

local function refreshesAfterChangeIn(list, folder, name)
  return refreshesAfter(list, function() Host.WriteFile(folder .. name, 1) end)
end

local fileNames = F.fileNames

T.case("created, renamed, resized and deleted files show up with the same sort and pattern", function()
  local folder = T.fixture({ ["small.txt"] = 10, ["big.txt"] = 4000, ["skip.log"] = 1, Sub = {} })
  local list = F.create(T, folder, "*.txt")
  Host.HeaderClick(list, 1)
  Host.HeaderClick(list, 1)   -- Size, descending
  T.same(fileNames(list), { "big.txt", "small.txt" })

  Host.WriteFile(folder .. "mid.txt", 2500)
  T.truthy(Host.PumpUntil(shows(list, "mid.txt"), Wait), "a created file appears")
  T.same(fileNames(list), { "big.txt", "mid.txt", "small.txt" }, "in its sorted place")

  Host.WriteFile(folder .. "new.log", 1)
  Host.Rename(folder .. "mid.txt", folder .. "renamed.txt")
  T.truthy(Host.PumpUntil(shows(list, "renamed.txt"), Wait), "a renamed file appears under its new name")
  T.eq(T.rowOf(list, "mid.txt"), nil, "and not under its old one")
  T.eq(T.rowOf(list, "new.log"), nil, "the pattern still applies")

  Host.WriteFile(folder .. "small.txt", 9000)
  T.truthy(Host.PumpUntil(function() return F.row(list, "small.txt")[2] == "9 KB" end, Wait), "a resized file")
  T.same(fileNames(list), { "small.txt", "big.txt", "renamed.txt" }, "re-sorted by its new size")

  Host.Remove(folder .. "big.txt")
  T.truthy(Host.PumpUntil(lacks(list, "big.txt"), Wait), "a deleted file goes")
  T.eq(Host.Rows(list)[1][1], "..")
  T.truthy(T.rowOf(list, "Sub"), "folders stay listed")
end)

T.case("folders created, renamed and deleted show up; the watch follows navigation and the pattern", function()
  local folder = T.fixture({ ["a.txt"] = 1, Sub = { ["in.txt"] = 1 } })
  local list = F.create(T, folder, "*.txt")
  local steps = {
    { "a created folder appears", function() Host.MakeDir(folder .. "New") end, shows(list, "New") },
    { "a renamed folder appears under its new name", function() Host.Rename(folder .. "New", folder .. "Moved") end,
      function() return T.rowOf(list, "Moved") and not T.rowOf(list, "New") end },
    { "a deleted folder goes", function() Host.Remove(folder .. "Moved") end, lacks(list, "Moved") },
  }
  for _, step in ipairs(steps) do
    step[2]()
    T.truthy(Host.PumpUntil(step[3], Wait), step[1])
  end
  -- { what, a step before (not timed), the change, whether the list is refreshed }, in this order
  local function open(name) return function() Host.DoubleClick(list, T.rowOf(list, name)) end end
  local function write(path) return function() Host.WriteFile(folder .. path, 1) end end
  local changes = {
    { "a change inside a sub-folder", nil, write("Sub\\deep.txt"), false },
    { "a change in the folder opened", open("Sub"), write("Sub\\b.txt"), true },
    { "a change in the folder shown before", nil, write("b.txt"), false },
    { "a change after going back up", open(".."), write("c.txt"), true },
  }
  for _, change in ipairs(changes) do
    if change[2] then change[2]() end
    T.eq(refreshesAfter(list, change[3]), change[4], change[1])
  end
  T.eq(Tovelgrid.GetPath(list), folder)
  Tovelgrid.SetPattern(list, "*.log")
  Host.WriteFile(folder .. "d.log", 1)
  T.truthy(Host.PumpUntil(shows(list, "d.log"), Wait), "a refresh lists with the new pattern")
  T.eq(T.rowOf(list, "c.txt"), nil, "and not with the old one")
end)

T.case("a refresh keeps the selected rows, the focused row and the top row", function()
  local tree = {}
  for i = 1, 60 do tree[string.format("f%02d.txt", i)] = i end
  local folder = T.fixture(tree)
  local list = F.create(T, folder, "*.*", { MultiSelect = true, AutoSort = true })
  local picked = { T.rowOf(list, "f10.txt"), T.rowOf(list, "f20.txt"), T.rowOf(list, "f55.txt") }
  Host.Select(list, picked, T.rowOf(list, "f20.txt"))
  Host.SendMessage(Host.ListView(list), 0x1013, T.rowOf(list, "f50.txt"), 0)   -- LVM_ENSUREVISIBLE
  local top = Host.Rows(list)[Host.TopIndex(list) + 1][1]
  T.truthy(Host.TopIndex(list) > 0, "scrolled down")

  Host.WriteFile(folder .. "f00.txt", 1)   -- sorts first: every row below moves down one
  Host.Remove(folder .. "f10.txt")         -- one selected row goes
  T.truthy(Host.PumpUntil(function() return T.rowOf(list, "f00.txt") and not T.rowOf(list, "f10.txt") end, Wait))
  Host.Pump(100)
  local selected, focused = {}, nil
  for _, row in ipairs(Host.Rows(list)) do
    if row.selected then selected[#selected + 1] = row[1] end
    if row.focused then focused = row[1] end
  end
  T.same(selected, { "f20.txt", "f55.txt" }, "the remaining selected names")
  T.eq(focused, "f20.txt", "the focused name")
  T.eq(Host.Rows(list)[Host.TopIndex(list) + 1][1], top, "the same row at the top")
end)

T.case("every other fill starts with nothing selected", function()
  local folder = T.fixture({ ["a.txt"] = 1, ["b.txt"] = 1, Sub = { ["c.txt"] = 1 } })
  local list = F.create(T, folder, "*.*", { MultiSelect = true })
  local fills = {
    SetPath = function() Tovelgrid.SetPath(list, folder) end,
    SetPattern = function() Tovelgrid.SetPattern(list, "*.*") end,
    navigation = function() Host.DoubleClick(list, T.rowOf(list, "Sub")); Host.DoubleClick(list, 0) end,
  }
  for what, fill in pairs(fills) do
    Host.Select(list, { 1, 2 }, 2)
    fill()
    T.eq(Tovelgrid.GetPath(list), folder, what)
    T.eq(#Host.SelectedRows(list), 0, what)
  end
end)

T.case("the drive list drops the watch; a missing folder keeps the earlier one", function()
  local folder = T.fixture({ ["a.txt"] = 1 })
  local list = F.create(T, folder, "*.*")
  T.truthy(refreshesAfterChangeIn(list, folder, "probe1.txt"), "the shown folder is watched")
  Tovelgrid.SetPath(list, folder .. "missing\\")
  T.same(F.names(list), { ".." })
  T.truthy(refreshesAfterChangeIn(list, folder, "probe2.txt"), "the earlier watch stays in force")
  Tovelgrid.SetPath(list, "")
  T.truthy(not refreshesAfterChangeIn(list, folder, "probe3.txt"), "the drive list is not watched")
  Tovelgrid.SetPath(list, folder)
  T.truthy(Host.PumpUntil(shows(list, "probe3.txt"), Wait) and refreshesAfterChangeIn(list, folder, "probe4.txt"),
    "watched again once a folder is shown")
end)

T.case("lists on one folder each refresh; dropping the first leaves the others watched", function()
  local folder = T.fixture({ ["a.txt"] = 1 })
  local first, second, third = F.create(T, folder, "*.*"), F.create(T, folder, "*.*"), F.create(T, folder, "*.*")
  Host.WriteFile(folder .. "b.txt", 1)
  for _, list in ipairs({ first, second, third }) do
    T.truthy(Host.PumpUntil(shows(list, "b.txt"), Wait), list .. " refreshed")
  end
  Tovelgrid.SetPath(first, "")
  Host.Remove(folder .. "a.txt")
  for _, list in ipairs({ second, third }) do
    T.truthy(Host.PumpUntil(lacks(list, "a.txt"), Wait), list .. " still refreshes")
  end
  Host.Destroy(second)
  Host.WriteFile(folder .. "c.txt", 1)
  T.truthy(Host.PumpUntil(shows(third, "c.txt"), Wait), "the third after the second was destroyed")
end)

T.case("queued change messages for one list cost one fill", function()
  local folder = T.fixture({ ["a.txt"] = 1, ["b.txt"] = 1 })
  local list = F.create(T, folder, "*.*")
  local container, view = Host.Container(list), Host.ListView(list)
  local function commandsFor(posts)
    Host.Select(list, { 1 }, 1)
    Host.Pump(0)
    Host.PageMessages()
    for _ = 1, posts do Host.PostMessage(container, FolderChangedMessage, 0, view) end
    Host.Pump(0)
    return selectionCommands(list)
  end
  local one = commandsFor(1)
  T.truthy(one > 0, "a refresh restores the selection")
  T.eq(commandsFor(5), one, "five queued messages, one fill")
end)

T.finish()
