-- The shown folder deleted, renamed or taken with its tree by another program (cmd.exe, started
-- with os.execute): the list does not keep the folder on disk, shows ".." alone with GetPath
-- unchanged, and ".." leads up; a folder made again under that name is shown and watched again.
local T = dofile(SCRIPT_DIR .. "/_lib.lua")
local F = dofile(SCRIPT_DIR .. "/_filelist.lua")

local FolderChangedMessage = 0x3340
local Wait = 10000   -- ms; an idle watch lets go within about two seconds, later on a loaded machine

local function bare(path) return (path:gsub("\\$", "")) end

-- Runs a cmd.exe command line in a process of its own and waits for it.
local function other(command)
  local status = os.execute(command)
  T.eq(status, 0, command)
end

local function gone(path) return function() return not Host.Exists(path) end end
local function showsOnlyParent(list) return function() return Host.RowCount(list) == 1 end end

-- The list shows ".." alone, still names the folder, and ".." opens the parent.
local function checkVanished(list, folder, parent, what)
  T.truthy(Host.PumpUntil(showsOnlyParent(list), Wait), what .. ": the list refills")
  T.same(F.rows(list), { { "..", F.ParentFolder } }, what)
  T.eq(Tovelgrid.GetPath(list), folder, what .. ": GetPath")
  Host.DoubleClick(list, 0)
  T.eq(Tovelgrid.GetPath(list), parent, what .. ": '..' leads up")
end

T.case("deleted with its files, and deleted empty: the delete completes and the list shows '..'", function()
  local base = T.fixture({ Full = { ["a.txt"] = 1, Sub = { ["b.txt"] = 2 } }, Empty = {} })
  for _, name in ipairs({ "Full", "Empty" }) do
    local folder = base .. name .. "\\"
    local list = F.create(T, folder, "*.*")
    other('rmdir /s /q "' .. bare(folder) .. '"')
    T.truthy(Host.PumpUntil(gone(folder), Wait), name .. ": the folder goes from disk")
    checkVanished(list, folder, base, name)
  end
end)

T.case("two lists on one folder both let go of it", function()
  local base = T.fixture({ Shared = {}, Filled = { ["a.txt"] = 1 } })
  for _, name in ipairs({ "Shared", "Filled" }) do
    local folder = base .. name .. "\\"
    local first, second = F.create(T, folder, "*.*"), F.create(T, folder, "*.txt")
    other('rmdir /s /q "' .. bare(folder) .. '"')
    T.truthy(Host.PumpUntil(gone(folder), Wait), name .. ": the folder goes from disk")
    checkVanished(first, folder, base, name .. " first")
    checkVanished(second, folder, base, name .. " second")
  end
end)

T.case("renamed: the old rows go, the folder moves whole", function()
  local base = T.fixture({ Old = { ["a.txt"] = 1, Sub = {} } })
  local folder = base .. "Old\\"
  local list = F.create(T, folder, "*.*")
  other('move "' .. bare(folder) .. '" "' .. base .. 'New"')
  checkVanished(list, folder, base, "renamed")
  T.same(Host.ListDir(base .. "New\\"), { "Sub", "a.txt" }, "the renamed folder")
  T.truthy(not Host.Exists(folder), "nothing left under the old name")
end)

T.case("a tree holding the shown folder is deleted whole", function()
  local base = T.fixture({ Tree = { ["t.txt"] = 1, Mid = { ["m.txt"] = 1, Shown = { ["s.txt"] = 1 } } } })
  local folder = base .. "Tree\\Mid\\Shown\\"
  local list = F.create(T, folder, "*.*")
  local above = F.create(T, base .. "Tree\\Mid\\", "*.*")   -- the parent shown too
  other('rmdir /s /q "' .. base .. 'Tree"')
  T.truthy(Host.PumpUntil(gone(base .. "Tree\\"), Wait), "the tree goes from disk")
  checkVanished(list, folder, base .. "Tree\\Mid\\", "shown folder")
  checkVanished(above, base .. "Tree\\Mid\\", base .. "Tree\\", "its parent")
end)

T.case("made again under the name: a refresh or navigation shows it, and it is watched again", function()
  local base = T.fixture({ Back = { ["a.txt"] = 1 } })
  local folder = base .. "Back\\"
  local byRefresh, byNavigation = F.create(T, folder, "*.*"), F.create(T, folder, "*.*")
  other('rmdir /s /q "' .. bare(folder) .. '"')
  T.truthy(Host.PumpUntil(gone(folder), Wait), "the folder goes from disk")
  T.truthy(Host.PumpUntil(function() return Host.RowCount(byRefresh) == 1 and Host.RowCount(byNavigation) == 1 end, Wait))
  Host.MakeDir(folder)
  Host.WriteFile(folder .. "again.txt", 1)
  Host.Pump(100)
  T.same(F.names(byRefresh), { ".." }, "nothing watches the folder made again")
  Host.PostMessage(Host.Container(byRefresh), FolderChangedMessage, 0, Host.ListView(byRefresh))
  Tovelgrid.SetPath(byNavigation, folder)
  for _, list in ipairs({ byRefresh, byNavigation }) do
    T.truthy(Host.PumpUntil(function() return T.rowOf(list, "again.txt") ~= nil end, Wait), list .. " shows it")
  end
  Host.WriteFile(folder .. "later.txt", 1)
  for _, list in ipairs({ byRefresh, byNavigation }) do
    T.truthy(Host.PumpUntil(function() return T.rowOf(list, "later.txt") ~= nil end, Wait), list .. " watches it")
  end
end)

T.finish()
