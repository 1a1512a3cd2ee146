-- Texts that do not fit the 259-character folder and pattern buffers leave a list as it was;
-- a file whose full path would not fit is left out.
local T = dofile(SCRIPT_DIR .. "/_lib.lua")
local F = dofile(SCRIPT_DIR .. "/_filelist.lua")

local root = T.fixture({ sub = {}, ["a.txt"] = 1, ["b.log"] = 2 })

local function snapshot(list)
  return { path = Tovelgrid.GetPath(list), rows = F.rows(list) }
end

local function longText(length, tail)
  return string.rep("x", length - #tail) .. tail
end

T.case("too long folders and patterns change nothing", function()
  local list = F.create(T, root, "*.txt")
  local before = snapshot(list)
  -- SetPattern hands the folder and the pattern on whole (SetPath first cuts its text to a
  -- folder that fits), so a backslash in the pattern gives a folder part that is too long.
  local texts = {
    { "SetPattern", longText(300, "\\*.log") },
    { "SetPattern", longText(5000, "\\") },
    { "SetPattern", longText(300, "*.log") },
    { "SetPattern", longText(5000, "*.log") },
    { "SetPattern", "*.log;" .. longText(259, "") },
  }
  for _, case in ipairs(texts) do
    Tovelgrid[case[1]](list, case[2])
    T.same(snapshot(list), before, case[1] .. " with " .. #case[2] .. " characters")
  end
  Tovelgrid.SetPattern(list, "*.log")
  T.same(F.names(list), { "..", "sub", "b.log" }, "the pattern was kept and can still change")
end)

T.case("texts of exactly 259 characters fit", function()
  local list = F.create(T, root, "*.txt")
  local pattern = longText(259, "*.log")
  Tovelgrid.SetPattern(list, pattern)
  T.same(F.names(list), { "..", "sub" }, "a 259-character pattern replaces the old one")
  local folder = "C:\\" .. longText(256, "\\")
  Tovelgrid.SetPath(list, folder)
  T.eq(Tovelgrid.GetPath(list), folder, "a 259-character folder is taken")
  T.same(F.rows(list), { { "..", F.ParentFolder } }, "and lists only '..'")
end)

T.case("Create with too long a text shows the drive list, which works afterwards", function()
  for _, length in ipairs({ 300, 5000 }) do
    local list = F.create(T, root .. longText(length, "\\"), "*.*")
    T.eq(Tovelgrid.GetPath(list), "", length .. " characters: no folder")
    T.truthy(Host.RowCount(list) > 0, length .. " characters: the drive rows")
    T.eq(Host.Rows(list)[1].kind < 32, true, length .. " characters: a drive row first")
    Tovelgrid.SetPath(list, root)
    T.same(F.names(list), { "..", "sub", "a.txt", "b.log" }, "the list works afterwards")
  end
  local list = F.create(T, root, longText(5000, "*.*"))
  T.eq(Tovelgrid.GetPath(list), "", "a long pattern shows the drive list too")
  T.truthy(Host.RowCount(list) > 0, "with its drive rows")
end)

T.case("a file whose full path would pass 259 characters is listed by its short form", function()
  -- a folder of about 240 characters (the longest a folder may be created with), a short file
  -- that fits and one whose name takes the full path past the limit
  -- The files are made in a short folder, which is then renamed to a long name: files cannot
  -- be made under a path that long.
  local parent = root
  while #parent < 190 do
    parent = parent .. string.rep("d", 40) .. "\\"
    Host.MakeDir(parent)
  end
  Host.MakeDir(parent .. "s")
  Host.WriteFile(parent .. "s\\fits.txt", 1)
  Host.WriteFile(parent .. "s\\" .. string.rep("n", 40) .. ".txt", 1)
  local deep = parent .. string.rep("e", 240 - #parent - 1) .. "\\"
  Host.Rename(parent .. "s", deep:sub(1, -2))
  local list = F.create(T, deep, "*.*")
  T.same(F.names(list), { "..", "fits.txt", string.rep("n", 40) .. ".txt" }, "both files show their names")
  T.eq(F.itemText(list, 1), "fits.txt", "the one that fits is handed out under its own name")
  local short = F.itemText(list, 2)
  T.truthy(#deep + #short <= 259, "the other under a short form that fits: " .. short)
  T.truthy(Host.Exists(deep .. short), "and opens: " .. deep .. short)
  Host.Destroy(list)
  Host.Rename(deep:sub(1, -2), parent .. "s")   -- short again, so that the tree can be removed
  Host.RemoveTree(root)
end)

T.finish()
