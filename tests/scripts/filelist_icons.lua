-- Programs, icons, shortcuts and icon libraries show their type's icon and name until their own
-- icon is known: it is asked for when a row is first shown, looked up when the list is idle, and
-- kept for later fills. The platform here answers icon 0 for every file, so a seam gives each
-- looked-up file an icon of its own (1000 and up) and counts the lookups.
local T = dofile(SCRIPT_DIR .. "/_lib.lua")
local F = dofile(SCRIPT_DIR .. "/_filelist.lua")

local seams = assert(package.loadlib((Host.PluginPath():match("^(.*[\\/])") or "") .. "testseams.dll",
  "luaopen_testseams"))()
T.eq(seams.OwnIcons(Host.PluginPath()), 1, "the plugin's own-icon lookup is redirected")

local function rowsByName(list)
  local byName = {}
  for i, row in ipairs(Host.Rows(list)) do
    row.image = Host.RowImage(list, i - 1)
    byName[row[1]] = row
  end
  return byName
end
local perFile = { "tool.exe", "run.EXE", "link.lnk", "art.ico", "set.icl" }

T.case("the type's icon and name first, the file's own icon after idle time, kept for the next fill", function()
  local tree = { ["note.txt"] = 1 }
  for _, name in ipairs(perFile) do tree[name] = 1 end
  local folder = T.fixture(tree)
  local list = F.create(T, folder, "*.*", { AutoSort = true })
  local rows = rowsByName(list)   -- asked as the list view asks when it paints, before any message
  T.eq(seams.OwnIconLookups(), 0, "nothing looked up during the fill")
  T.eq(rows["run.EXE"].image, rows["tool.exe"].image, "the type's icon")
  T.eq(rows["run.EXE"][3], rows["tool.exe"][3], "the type's name")
  T.truthy(rows["tool.exe"][3] ~= rows["note.txt"][3], "another type, another name")
  T.truthy(Host.PumpUntil(function() return seams.OwnIconLookups() == #perFile end, 5000), "looked up once each")
  local own = {}
  for _, name in ipairs(perFile) do
    own[name] = rowsByName(list)[name].image
    T.truthy(own[name] >= 1000, name .. " shows its own icon")
  end
  T.eq(rowsByName(list)["note.txt"].image, rows["note.txt"].image, "other files keep their type's icon")
  Tovelgrid.SetPath(list, folder)
  local again = rowsByName(list)
  for _, name in ipairs(perFile) do T.eq(again[name].image, own[name], name .. " answered from the cache") end
  Host.Pump(100)
  T.eq(seams.OwnIconLookups(), #perFile, "no lookup again")
end)

T.case("only rows shown are looked up; a list gone with lookups pending ends them", function()
  local folder = T.fixture({})
  Host.MakeFiles(folder, 300, "prog", { "exe" })
  local before = seams.OwnIconLookups()
  local list = F.create(T, folder, "*.*", {})
  Host.Pump(500)   -- the first paint asks for the rows in view only
  local shown = seams.OwnIconLookups() - before
  T.truthy(shown > 0 and shown < 100, "looked up: " .. shown)
  for row = 0, Host.RowCount(list) - 1 do Host.RowImage(list, row) end   -- more than a list takes at once
  Host.Destroy(list)
  local atDestroy = seams.OwnIconLookups()
  Host.Pump(200)
  T.eq(seams.OwnIconLookups(), atDestroy, "no lookup after the list is gone")
end)

T.finish()
