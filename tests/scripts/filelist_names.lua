-- Names the ANSI code page cannot spell, and entries whose full path passes 259 characters:
-- each row shows its real name; every name and path the plugin hands out, opens or watches is
-- the entry's short form when that opens this very entry, else the empty text; names that fit
-- stay byte for byte. The test seams give volumes without short names and with short forms
-- that lead to another entry. (This file is UTF-8.)
local T = dofile(SCRIPT_DIR .. "/_lib.lua")
local F = dofile(SCRIPT_DIR .. "/_filelist.lua")

local VK_RETURN = 0x0D
local root = Host.TempDir("names")
local foreign = { "Привет.txt", "日本語.txt", "Ящик.txt", "Поле.txt" }
for _, name in ipairs(foreign) do Host.WriteFileW(root .. name, 1) end
Host.MakeDirW(root .. "Папка")
Host.WriteFileW(root .. "Папка\\inner.txt", 1)
Host.WriteFile(root .. "plain.txt", 1)
Host.WriteFile(root .. "caf\233.txt", 1)   -- é in code page 1252: spelt as it is

-- The rows' shown (wide) names and the names the plugin hands out, row by row.
local function shownNames(list)
  local out = {}
  for row = 0, Host.RowCount(list) - 1 do out[#out + 1] = Host.RowText(list, row) end
  return out
end

local function handedOut(list, row)
  Host.Select(list, { row }, row)
  return Tovelgrid.GetSelectedItem(list)
end

local function rowShowing(list, text)
  for row = 0, Host.RowCount(list) - 1 do
    if Host.RowText(list, row) == text then return row end
  end
  return nil
end

T.case("each row shows its real name, sorted by the names shown", function()
  local list = F.create(T, root, "*.*", { AutoSort = true })
  T.same(shownNames(list), { "..", "Папка", "café.txt", "plain.txt", "Поле.txt", "Привет.txt", "Ящик.txt",
                             "日本語.txt" })
  Host.HeaderClick(list, 0)   -- descending
  T.same(shownNames(list), { "..", "日本語.txt", "Ящик.txt", "Привет.txt", "Поле.txt", "plain.txt", "café.txt",
                             "Папка" })
end)

T.case("names and paths handed out are short forms that open; names that fit are unchanged", function()
  local list = F.create(T, root, "*.*", { AutoSort = true, MultiSelect = true })
  local seen = {}
  for _, name in ipairs(foreign) do
    local row = rowShowing(list, name)
    local item = handedOut(list, row)
    T.truthy(not item:find("?", 1, true), name .. " is handed out without '?': " .. item)
    T.truthy(Host.Exists(root .. item), name .. ": " .. item .. " opens")
    T.truthy(not seen[item], name .. ": a name of its own")
    seen[item] = true
  end
  T.eq(handedOut(list, rowShowing(list, "café.txt")), "caf\233.txt", "byte for byte")
  T.eq(handedOut(list, rowShowing(list, "plain.txt")), "plain.txt")
  Host.Select(list, { rowShowing(list, "Привет.txt"), rowShowing(list, "Поле.txt") })
  local items = Tovelgrid.GetSelectedItemTable(list)
  T.eq(items.Selected, 2)
  for i = 1, 2 do T.truthy(Host.Exists(root .. items.Name[i]), "table name " .. items.Name[i] .. " opens") end
end)

T.case("events report paths that open", function()
  local list = F.create(T, root, "*.*", { AutoSort = true })
  local callback, events = T.recorder()
  Tovelgrid.SetCallback(list, callback)
  Host.Click(list, rowShowing(list, "Ящик.txt"))
  local clicks = events.only("OnClick")
  T.eq(#clicks, 1)
  T.truthy(Host.Exists(clicks[1][3]), "OnClick path opens: " .. clicks[1][3])
  T.eq(clicks[1][3]:sub(1, #root), root)
end)

T.case("dropped files the code page cannot spell arrive as short forms that open", function()
  local list = F.create(T, root, "*.*", {})
  local callback, events = T.recorder()
  Tovelgrid.SetCallback(list, callback)
  Tovelgrid.SetDropFiles(list, true)
  T.truthy(Host.DropFiles(list, { root .. "Привет.txt", root .. "plain.txt" }, "wide"))
  local drops = events.only("OnDropFile")
  T.eq(#drops, 2)
  T.truthy(not drops[1][3]:find("?", 1, true) and Host.Exists(drops[1][3]), "opens: " .. drops[1][3])
  T.eq(drops[2][3], root .. "plain.txt", "a name that fits stays")
end)

T.case("double-click and Return enter a folder the code page cannot spell; '..' leads back", function()
  local list = F.create(T, root, "*.*", { AutoSort = true })
  Host.DoubleClick(list, rowShowing(list, "Папка"))
  T.same(F.names(list), { "..", "inner.txt" }, "the folder's own rows")
  local inside = Tovelgrid.GetPath(list)
  T.truthy(Host.Exists(inside .. "inner.txt"), "GetPath names the folder in a form that opens: " .. inside)
  Host.DoubleClick(list, 0)
  T.eq(Tovelgrid.GetPath(list), root)
  Host.Select(list, { rowShowing(list, "Папка") }, rowShowing(list, "Папка"))
  Host.Key(list, VK_RETURN)
  T.same(F.names(list), { "..", "inner.txt" }, "Return enters it too")
end)

T.case("entries whose full path passes 259 characters are listed by their short form", function()
  -- a folder of 240 characters; made through the long (\\?\) form of the paths
  local deep = root .. string.rep("d", 240 - #root - 1) .. "\\"
  Host.MakeDirW(deep)
  Host.WriteFileW(deep .. "fits.txt", 1)
  local long = string.rep("n", 40) .. ".txt"
  Host.WriteFileW(deep .. long, 1)
  Host.MakeDirW(deep .. string.rep("f", 30))
  local list = F.create(T, deep, "*.*", { AutoSort = true })
  T.same(shownNames(list), { "..", string.rep("f", 30), "fits.txt", long })
  for row = 1, 3 do
    local item = handedOut(list, row)
    T.truthy(#deep + #item <= 259, "row " .. row .. " fits: " .. item)
    T.truthy(Host.Exists(deep .. item), "row " .. row .. " opens: " .. item)
  end
  T.eq(handedOut(list, 2), "fits.txt", "a name that fits stays")
  Host.DoubleClick(list, 1)
  T.same(F.names(list), { ".." }, "the long folder opens")
  Host.Destroy(list)
end)

local seams = assert(package.loadlib((Host.PluginPath():match("^(.*[\\/])") or "") .. "testseams.dll",
                                     "luaopen_testseams"))()

-- The first selected row's name, type, table name and OnClick and OnDoubleClick paths.
local function handedOutAll(list, row)
  local callback, events = T.recorder()
  Tovelgrid.SetCallback(list, callback)
  Host.Click(list, row)
  local items = Tovelgrid.GetSelectedItemTable(list)
  return { item = Tovelgrid.GetSelectedItem(list), kind = Tovelgrid.GetSelectedItemType(list),
           tableName = items and items.Name[1], click = events.only("OnClick")[1][3] }
end

T.case("without short names such rows are shown and handed out as the empty text; nothing opens another", function()
  T.eq(seams.ShortNames(Host.PluginPath(), "none"), 3, "the plugin's enumeration and short-name imports")
  local list = F.create(T, root, "*.*", { AutoSort = true, MultiSelect = true })
  for _, name in ipairs({ "Папка", "café.txt", "plain.txt", "Поле.txt", "Привет.txt", "Ящик.txt", "日本語.txt" }) do
    T.truthy(rowShowing(list, name), name .. " is not hidden")
  end
  for _, name in ipairs(foreign) do
    T.same(handedOutAll(list, rowShowing(list, name)), { item = "", kind = "File", tableName = "", click = "" }, name)
  end
  T.same(handedOutAll(list, rowShowing(list, "plain.txt")),
         { item = "plain.txt", kind = "File", tableName = "plain.txt", click = root .. "plain.txt" })
  T.same(handedOutAll(list, rowShowing(list, "Папка")), { item = "", kind = "Folder", tableName = "", click = "" })
  Host.PageMessages()
  Host.DoubleClick(list, rowShowing(list, "Папка"))
  T.eq(Tovelgrid.GetPath(list), root, "a folder without a name that opens it stays closed")
  local opened = {}
  for _, m in ipairs(Host.PageMessages()) do
    if m.message == 0x332F and (m.lParam == 768 or m.lParam == 2) then opened[#opened + 1] = m.lParam end
  end
  T.same(opened, { 2 }, "and reports that nothing was opened")

  -- a refresh keeps the selection by the name shown
  Host.Select(list, { rowShowing(list, "Поле.txt") }, rowShowing(list, "Поле.txt"))
  Host.WriteFile(root .. "new.txt", 1)
  T.truthy(Host.PumpUntil(function() return rowShowing(list, "new.txt") ~= nil end), "the refresh came")
  local selected = Host.SelectedRows(list)
  T.eq(#selected, 1, "one row stays selected")
  T.eq(Host.RowText(list, selected[1]), "Поле.txt")
  Host.Remove(root .. "new.txt")
  Host.Destroy(list)

  list = F.create(T, root, "*.*", {})
  local callback, events = T.recorder()
  Tovelgrid.SetCallback(list, callback)
  Tovelgrid.SetDropFiles(list, true)
  T.truthy(Host.DropFiles(list, { root .. "Привет.txt", root .. "plain.txt" }, "wide"))
  local drops = events.only("OnDropFile")
  T.same({ drops[1][3], drops[2][3] }, { "", root .. "plain.txt" }, "a dropped file without one: the empty text")
  Host.Destroy(list)
  seams.ShortNames(Host.PluginPath(), "real")
end)

T.case("a short form that opens another entry is not handed out", function()
  seams.ShortNames(Host.PluginPath(), "real")
  local list = F.create(T, root, "*.*", { AutoSort = true })
  local first = handedOut(list, rowShowing(list, "Привет.txt"))   -- its own short form
  Host.Destroy(list)
  seams.ShortNames(Host.PluginPath(), "same", first)   -- every entry reports that short form
  list = F.create(T, root, "*.*", { AutoSort = true })
  T.eq(handedOut(list, rowShowing(list, "Привет.txt")), first, "the entry it opens keeps it")
  for _, name in ipairs({ "Поле.txt", "Ящик.txt", "日本語.txt", "Папка" }) do
    T.eq(handedOut(list, rowShowing(list, name)), "", name .. " does not get another entry's")
  end
  T.eq(handedOut(list, rowShowing(list, "plain.txt")), "plain.txt")
  local callback, events = T.recorder()
  Tovelgrid.SetCallback(list, callback)
  Tovelgrid.SetDropFiles(list, true)
  T.truthy(Host.DropFiles(list, { root .. "Поле.txt", root .. "Привет.txt" }, "wide"))
  local drops = events.only("OnDropFile")
  T.same({ drops[1][3], drops[2][3] }, { "", root .. first }, "drops too")
  Host.Destroy(list)
  seams.ShortNames(Host.PluginPath(), "real")
end)

T.finish()
