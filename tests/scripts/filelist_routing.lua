-- Messages that reach the list through its container: the monitor's refresh message, routed by
-- the list window it names, and a header click that re-sorts the rows.
local T = dofile(SCRIPT_DIR .. "/_lib.lua")
local F = dofile(SCRIPT_DIR .. "/_filelist.lua")

local FolderChangedMessage = 0x3340
local root = T.fixture({ sub = {}, ["a.txt"] = 1, ["b.txt"] = 2 })

-- A folder that does not exist yet cannot be watched, so only the refresh message lists what
-- appears in it afterwards.
local function unwatchedList(name)
  local folder = root .. name .. "\\"
  local list = F.create(T, folder, "*.txt")
  T.same(F.names(list), { ".." }, "nothing there yet")
  Host.MakeDir(folder)
  Host.WriteFile(folder .. "new.txt", 1)
  Host.WriteFile(folder .. "new.log", 1)
  Host.Pump(50)
  T.same(F.names(list), { ".." }, "no watch, no refresh")
  return list, folder
end

T.case("a refresh message for the list lists its folder again with its pattern", function()
  local list, folder = unwatchedList("later")
  Host.PostMessage(Host.Container(list), FolderChangedMessage, 0, Host.ListView(list))
  Host.Pump(0)
  T.same(F.names(list), { "..", "new.txt" }, "the new .txt file is listed, the .log is not")
  T.eq(Tovelgrid.GetPath(list), folder)
end)

T.case("a refresh message that names another window changes nothing", function()
  local list = unwatchedList("other")
  local other = F.create(T, root, "*.txt")
  local container = Host.Container(list)
  for _, sender in ipairs({ 0, Host.Page(), container, Host.ListView(other), Host.Window(list) }) do
    Host.PostMessage(container, FolderChangedMessage, 0, sender)
  end
  Host.Pump(0)
  T.same(F.names(list), { ".." }, "not listed again")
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
  local list = F.create(T, T.fixture({ sub = {}, ["a.txt"] = 1, ["b.txt"] = 2 }), "*.*")
  Host.HeaderClick(list, 0)
  T.same(F.names(list), { "..", "sub", "a.txt", "b.txt" }, "ascending")
  Host.HeaderClick(list, 0)
  T.same(F.names(list), { "..", "b.txt", "a.txt", "sub" }, "descending")
  Tovelgrid.SetPattern(list, "*.*")
  T.same(F.names(list), { "..", "b.txt", "a.txt", "sub" }, "the next fill keeps the sort")
end)

T.finish()
