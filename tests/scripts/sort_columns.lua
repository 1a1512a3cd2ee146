-- Sorting by Name, Size and Modified, both directions, through header clicks.
local T = dofile(SCRIPT_DIR .. "/_lib.lua")
local S = dofile(SCRIPT_DIR .. "/_sortlib.lua")

-- Sub-folders "b" and "A"; c.txt shows 1 KB (1 byte), d.txt 1 KB (1024 bytes), B.txt 2 KB (1025).
local root = T.fixture({ b = {}, A = {}, ["c.txt"] = 1, ["d.txt"] = 1024, ["B.txt"] = 1025 })
local folders = { A = true, b = true }
local list = S.create(T, root, "*.*", { AutoSort = true })

T.case("AutoSort lists by Name ascending: '..', folders A-Z, files A-Z", function()
  T.same(S.names(list), { "..", "A", "b", "B.txt", "c.txt", "d.txt" })
  S.kindsMatchNames(T, list, folders)
end)

T.case("a click on Name sorts descending: '..', files Z-A, folders Z-A", function()
  Host.HeaderClick(list, 0)
  T.same(S.names(list), { "..", "d.txt", "c.txt", "B.txt", "b", "A" })
  S.kindsMatchNames(T, list, folders)
end)

T.case("Size ascending: '..', files by shown size, then the folders", function()
  Host.HeaderClick(list, 1)
  local names = S.names(list)
  T.eq(names[1], "..")
  -- c.txt and d.txt both show 1 KB and compare equal: the sort keeps their previous order
  -- (descending by name), so a key from the byte size would show up here.
  T.same({ names[2], names[3], names[4] }, { "d.txt", "c.txt", "B.txt" })
  T.same(S.set(names, 5, 6), { A = true, b = true })
  S.kindsMatchNames(T, list, folders)
end)

T.case("Size descending: '..', the folders, then files from the largest down", function()
  Host.HeaderClick(list, 1)
  local names = S.names(list)
  T.eq(names[1], "..")
  T.same(S.set(names, 2, 3), { A = true, b = true })
  T.eq(names[4], "B.txt")
  T.same(S.set(names, 5, 6), { ["c.txt"] = true, ["d.txt"] = true })
  S.kindsMatchNames(T, list, folders)
end)

T.case("equal sizes keep the order they had", function()
  Host.HeaderClick(list, 0)   -- Name ascending: c.txt before d.txt
  T.same(S.names(list), { "..", "A", "b", "B.txt", "c.txt", "d.txt" })
  Host.HeaderClick(list, 1)
  T.same({ S.names(list)[2], S.names(list)[3] }, { "c.txt", "d.txt" })
end)

-- Modified: entries made one after the other, a pause between them.
local timed = Host.TempDir("sort_columns-times")
Host.MakeDir(timed .. "A")
Host.Pump(60)
Host.WriteFile(timed .. "y.txt", 10)
Host.Pump(60)
Host.MakeDir(timed .. "b")
Host.Pump(60)
Host.WriteFile(timed .. "x.txt", 10)
local dated = S.create(T, timed, "*.*", {})

T.case("Modified ascending: '..', folders oldest first, then files oldest first", function()
  Host.HeaderClick(dated, 3)
  T.same(S.names(dated), { "..", "A", "b", "y.txt", "x.txt" })
  S.kindsMatchNames(T, dated, folders)
end)

T.case("Modified descending: '..', files newest first, then folders newest first", function()
  Host.HeaderClick(dated, 3)
  T.same(S.names(dated), { "..", "x.txt", "y.txt", "b", "A" })
  S.kindsMatchNames(T, dated, folders)
end)

T.case("Type sorts by type name with the folder rules", function()
  Host.HeaderClick(list, 2)
  local names = S.names(list)
  T.eq(names[1], "..")
  T.same(S.set(names, 2, 3), { A = true, b = true })
  S.kindsMatchNames(T, list, folders)
end)

Host.RemoveTree(root)
Host.RemoveTree(timed)
T.finish()
