-- Messages that reach the list through its container: the monitor's refresh message, routed by
-- the list window it names, and a header click that re-sorts the rows.
local T = dofile(SCRIPT_DIR .. "/_lib.lua")
local F = dofile(SCRIPT_DIR .. "/_filelist.lua")

local FolderChangedMessage = 0x3340
local root = T.fixture({ sub = {}, ["a.txt"] = 1, ["b.txt"] = 2 })

T.case("a refresh message for the list lists its folder again with its pattern", function()
  local list = F.create(T, root, "*.txt", { MultiSelect = true })
  Host.Select(list, {2, 3})
  Host.WriteFile(root .. "c.txt", 3)
  Host.WriteFile(root .. "d.log", 3)
  Host.PostMessage(Host.Container(list), FolderChangedMessage, 0, Host.ListView(list))
  Host.Pump(0)
  local names = F.names(list)
  table.sort(names)
  T.same(names, { "..", "a.txt", "b.txt", "c.txt", "sub" }, "the new .txt file is listed, the .log is not")
  T.eq(#Host.SelectedRows(list), 0, "the rows were made anew")
  T.eq(Tovelgrid.GetPath(list), root)
  Host.Remove(root .. "c.txt")
  Host.Remove(root .. "d.log")
end)

T.case("a refresh message that names another window changes nothing", function()
  local list = F.create(T, root, "*.txt", { MultiSelect = true })
  local other = F.create(T, root, "*.txt")
  Host.Select(list, {1, 2})
  local container = Host.Container(list)
  for _, sender in ipairs({ 0, Host.Page(), container, Host.ListView(other), Host.Window(list) }) do
    Host.PostMessage(container, FolderChangedMessage, 0, sender)
  end
  Host.Pump(0)
  T.eq(#Host.SelectedRows(list), 2, "the selection stays")
end)

T.case("a refresh message for a destroyed list is dropped", function()
  local list = F.create(T, root, "*.*")
  local container, listView = Host.Container(list), Host.ListView(list)
  local survivor = F.create(T, root, "*.*")
  Host.Destroy(list)
  Host.PostMessage(Host.Container(survivor), FolderChangedMessage, 0, listView)
  Host.PostMessage(container, FolderChangedMessage, 0, listView)
  Host.Pump(0)
  T.eq(Tovelgrid.GetPath(survivor), root, "the other list is untouched")
end)

T.case("a header click sorts the list", function()
  local list = F.create(T, root, "*.*")
  Host.HeaderClick(list, 0)
  T.same(F.names(list), { "..", "sub", "a.txt", "b.txt" }, "ascending")
  Host.HeaderClick(list, 0)
  T.same(F.names(list), { "..", "b.txt", "a.txt", "sub" }, "descending")
  Tovelgrid.SetPattern(list, "*.*")
  T.same(F.names(list), { "..", "b.txt", "a.txt", "sub" }, "the next fill keeps the sort")
end)

T.finish()
