-- Sorting by Name, Size, Type and Modified, both directions, through header clicks. Each case
-- starts from a fresh list and states the clicks that lead to its direction, so that rows with
-- equal keys keep an order the case itself made.
local T = dofile(SCRIPT_DIR .. "/_lib.lua")
local S = dofile(SCRIPT_DIR .. "/_sortlib.lua")

-- Sub-folders "b" and "A"; c.txt shows 1 KB (1 byte), d.txt 1 KB (1024 bytes), B.txt 2 KB (1025).
local root = T.fixture({ b = {}, A = {}, ["c.txt"] = 1, ["d.txt"] = 1024, ["B.txt"] = 1025 })
-- Modified: entries made one after the other, a pause between them.
local timed = Host.TempDir("sort_columns-times")
Host.MakeDir(timed .. "A")
Host.Pump(60)
Host.WriteFile(timed .. "y.txt", 10)
Host.Pump(60)
Host.MakeDir(timed .. "b")
Host.Pump(60)
Host.WriteFile(timed .. "x.txt", 10)
local folders = { A = true, b = true }

-- Columns: 0 Name, 1 Size, 2 Type, 3 Modified. AutoSort lists start by Name ascending; each click
-- on the sort column flips it, a click on another column sorts that one ascending.
local cases = {
  { "AutoSort: Name ascending: '..', folders A-Z, files A-Z", root, true, {},
    { "..", "A", "b", "B.txt", "c.txt", "d.txt" } },
  { "Name descending: '..', files Z-A, folders Z-A", root, true, { 0 },
    { "..", "d.txt", "c.txt", "B.txt", "b", "A" } },
  -- c.txt and d.txt both show 1 KB: a key from the byte size would put c.txt first here
  { "Size ascending after Name descending: files by shown size, equal ones as they were, then the folders",
    root, true, { 0, 1 }, { "..", "d.txt", "c.txt", "B.txt", "b", "A" } },
  { "Size ascending after Name ascending: equal sizes keep that order", root, true, { 1 },
    { "..", "c.txt", "d.txt", "B.txt", "A", "b" } },
  { "Size descending after Name descending: the folders, then files from the largest down", root, true, { 0, 1, 1 },
    { "..", "b", "A", "B.txt", "d.txt", "c.txt" } },
  { "Type ascending after Name ascending: folders first, one type keeps the name order", root, true, { 2 },
    { "..", "A", "b", "B.txt", "c.txt", "d.txt" } },
  { "Type descending after Name descending: files first, one type keeps the name order", root, true, { 0, 2, 2 },
    { "..", "d.txt", "c.txt", "B.txt", "b", "A" } },
  { "Modified ascending: '..', folders oldest first, then files oldest first", timed, false, { 3 },
    { "..", "A", "b", "y.txt", "x.txt" } },
  { "Modified descending: '..', files newest first, then folders newest first", timed, false, { 3, 3 },
    { "..", "x.txt", "y.txt", "b", "A" } },
}

for _, case in ipairs(cases) do
  local name, path, autoSort, clicks, expected = case[1], case[2], case[3], case[4], case[5]
  T.case(name, function()
    local list = S.create(T, path, "*.*", { AutoSort = autoSort })
    for _, column in ipairs(clicks) do Host.HeaderClick(list, column) end
    T.same(S.names(list), expected)
    S.kindsMatchNames(T, list, folders)
  end)
end

Host.RemoveTree(root)
Host.RemoveTree(timed)
T.finish()
