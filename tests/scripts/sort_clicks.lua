-- Column-click rules, AutoSort across navigation, SetPath and SetPattern.
local T = dofile(SCRIPT_DIR .. "/_lib.lua")
local S = dofile(SCRIPT_DIR .. "/_sortlib.lua")

local root = T.fixture({
  b = {}, A = {}, ["c.txt"] = 1, ["B.txt"] = 1025,
  sub = { Y = {}, z = {}, ["b.txt"] = 1, ["A.log"] = 2, ["C.txt"] = 3000 },
})
local folders = { A = true, b = true, sub = true, Y = true, z = true }

T.case("without AutoSort: first click on Name ascending, second descending, another column ascending", function()
  local list = S.create(T, root, "*.*", {})
  local unsorted = S.names(list)
  T.eq(#unsorted, 6)
  Host.HeaderClick(list, 0)
  T.same(S.names(list), { "..", "A", "b", "sub", "B.txt", "c.txt" })
  Host.HeaderClick(list, 0)
  T.same(S.names(list), { "..", "c.txt", "B.txt", "sub", "b", "A" })
  Host.HeaderClick(list, 1)   -- Size, ascending
  local names = S.names(list)
  T.same({ names[1], names[2], names[3] }, { "..", "c.txt", "B.txt" })
  Host.HeaderClick(list, 0)   -- back to Name: ascending again
  T.same(S.names(list), { "..", "A", "b", "sub", "B.txt", "c.txt" })
  S.kindsMatchNames(T, list, folders)
end)

T.case("with NoSort the headers do not sort", function()
  local list = S.create(T, root, "*.*", { NoSort = true })
  local before = S.names(list)
  Host.HeaderClick(list, 0)
  Host.HeaderClick(list, 0)
  T.same(S.names(list), before)
end)

T.case("AutoSort keeps the sort column and direction for SetPath and SetPattern", function()
  local list = S.create(T, root, "*.*", { AutoSort = true })
  Host.HeaderClick(list, 0)   -- Name descending
  Tovelgrid.SetPath(list, root .. "sub\\")
  T.same(S.names(list), { "..", "C.txt", "b.txt", "A.log", "z", "Y" })
  S.kindsMatchNames(T, list, folders)
  Tovelgrid.SetPattern(list, "*.txt")
  T.same(S.names(list), { "..", "C.txt", "b.txt", "z", "Y" })
  Tovelgrid.SetPath(list, root)
  T.same(S.names(list), { "..", "c.txt", "B.txt", "sub", "b", "A" })
end)

T.case("a sort by Size carries over to the next folder", function()
  local list = S.create(T, root, "*.*", { AutoSort = true })
  Host.HeaderClick(list, 1)   -- Size ascending
  Tovelgrid.SetPath(list, root .. "sub\\")
  local names = S.names(list)
  T.eq(names[1], "..")
  T.same(S.set(names, 2, 3), { ["b.txt"] = true, ["A.log"] = true })   -- both 1 KB
  T.eq(names[4], "C.txt")
  T.same(S.set(names, 5, 6), { Y = true, z = true })
end)

T.case("AutoSort keeps the sort when a double-click opens a folder", function()
  local list = S.create(T, root, "*.*", { AutoSort = true })
  Host.HeaderClick(list, 0)   -- Name descending: "..", c.txt, B.txt, sub, b, A
  local names = S.names(list)
  local subRow
  for i, name in ipairs(names) do if name == "sub" then subRow = i - 1 end end
  T.truthy(subRow, "row of sub")
  Host.DoubleClick(list, subRow)
  T.eq(Tovelgrid.GetPath(list), root .. "sub\\")
  T.same(S.names(list), { "..", "C.txt", "b.txt", "A.log", "z", "Y" })
  -- and back up through ".."
  Host.DoubleClick(list, 0)
  T.eq(Tovelgrid.GetPath(list), root)
  T.same(S.names(list), { "..", "c.txt", "B.txt", "sub", "b", "A" })
end)

Host.RemoveTree(root)
T.finish()
