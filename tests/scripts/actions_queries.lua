-- The query and setter actions on a live instance, and on a destroyed one.
local T = dofile(SCRIPT_DIR .. "/_lib.lua")
local A = dofile(SCRIPT_DIR .. "/_actions.lua")

local files = {["Sub"] = {}, ["readme.txt"] = 1, ["notes.log"] = 1}
for i = 0, 7 do files[string.format("f%d.txt", i)] = 1 end
local folder = T.fixture(files)
A.instance("Q", folder, nil, {AutoSort = true, MultiSelect = true})

local function rowWhere(object, test)
  for i, row in ipairs(Host.Rows(object)) do
    if test(row) then return i - 1, row end
  end
end

T.case("GetPath in the drive list and in a folder", function()
  A.instance("Drives")
  T.eq(Tovelgrid.GetPath("Drives"), "")
  T.eq(Tovelgrid.GetPath("Q"), folder)
  T.eq(A.lastError(), 0)
end)

T.case("rows 3 and 7 selected", function()
  local names = T.names("Q")
  Host.Select("Q", {3, 7}, 7)
  T.eq(Tovelgrid.GetSelectedItem("Q"), names[4], "the first selected row, not the focused one")
  T.eq(Tovelgrid.GetSelectedItemType("Q"), "File")
  T.same(Tovelgrid.GetSelectedItemTable("Q"),
         {Selected = 2, Index = {3, 7}, Name = {names[4], names[8]}, Type = {"File", "File"}})
end)

T.case("folder, '..' and mixed selections", function()
  local names = T.names("Q")
  local sub = T.rowOf("Q", "Sub")
  local file = T.rowOf("Q", "f2.txt")
  Host.Select("Q", {file, sub, 0})
  T.eq(Tovelgrid.GetSelectedItem("Q"), "..")
  T.eq(Tovelgrid.GetSelectedItemType("Q"), "Folder")
  local rows = {0, sub, file}
  table.sort(rows)
  local expected = {Selected = 3, Index = rows, Name = {}, Type = {}}
  for i, row in ipairs(rows) do
    expected.Name[i] = names[row + 1]
    expected.Type[i] = row == file and "File" or "Folder"
  end
  T.same(Tovelgrid.GetSelectedItemTable("Q"), expected)
end)

T.case("nothing selected", function()
  Host.Select("Q", {})
  Application.SetLastError(5)
  T.same({Tovelgrid.GetSelectedItemTable("Q")}, {nil}, "one nil result")
  T.eq(select("#", Tovelgrid.GetSelectedItemTable("Q")), 1)
  T.eq(A.lastError(), 0)
  T.eq(Tovelgrid.GetSelectedItem("Q"), "")
  T.eq(Tovelgrid.GetSelectedItemType("Q"), "")
end)

T.case("an empty list gives nil", function()
  A.instance("EmptyList", T.fixture({}), nil, {NoParentFolder = true})
  T.eq(Host.RowCount("EmptyList"), 0)
  T.eq(Tovelgrid.GetSelectedItemTable("EmptyList"), nil)
  T.eq(A.lastError(), 0)
end)

T.case("drive and documents rows in the drive list", function()
  A.instance("Roots", "", nil, {MultiSelect = true})
  local c = rowWhere("Roots", function(row) return row.kind == 2 end)
  T.truthy(c, "a row for drive C")
  Host.Select("Roots", {c})
  T.eq(Tovelgrid.GetSelectedItem("Roots"), "C:\\")
  T.same(Tovelgrid.GetSelectedItemTable("Roots"), {Selected = 1, Index = {c}, Name = {"C:\\"}, Type = {"Folder"}})
  local docs = rowWhere("Roots", function(row) return row.kind == 253 end)
  if docs then
    Host.Select("Roots", {docs})
    local path = Tovelgrid.GetSelectedItem("Roots")
    T.truthy(path:match("^%a:\\.*\\$"), "documents path " .. path)
    T.eq(Tovelgrid.GetSelectedItemType("Roots"), "Folder")
  end
end)

T.case("SetPath", function()
  A.instance("Nav", folder)
  for _, case in ipairs({
    {folder .. "Sub\\", folder .. "Sub\\"},
    {folder .. "Sub", folder},                  -- no final backslash: its folder
    {folder .. "readme.txt", folder},
    {"\"" .. folder .. "Sub\\x.txt\"", folder .. "Sub\\"},
    {folder .. "Sub\\|C:\\", folder .. "Sub\\"},
    {"C:", ""},
    {"", ""},
    {5, ""},                                    -- a number is its text, without a separator
  }) do
    Tovelgrid.SetPath("Nav", folder)
    Tovelgrid.SetPath("Nav", case[1])
    T.eq(A.lastError(), 0)
    T.eq(Tovelgrid.GetPath("Nav"), case[2], tostring(case[1]))
  end
end)

T.case("SetPattern keeps the folder; the empty pattern keeps the previous one", function()
  A.instance("Pat", folder)
  Tovelgrid.SetPattern("Pat", "*.log")
  T.eq(Tovelgrid.GetPath("Pat"), folder)
  T.same(A.sortedNames("Pat"), {"..", "Sub", "notes.log"})
  Tovelgrid.SetPattern("Pat", "")
  T.same(A.sortedNames("Pat"), {"..", "Sub", "notes.log"})
  Tovelgrid.SetPattern("Pat", "readme.*;*.log")
  T.same(A.sortedNames("Pat"), {"..", "Sub", "notes.log", "readme.txt"})
  Tovelgrid.SetPath("Pat", "")
  Tovelgrid.SetPattern("Pat", "*.log")   -- in the drive list: only the pattern changes
  T.eq(Tovelgrid.GetPath("Pat"), "")
  Tovelgrid.SetPath("Pat", folder)
  T.same(A.sortedNames("Pat"), {"..", "Sub", "notes.log"})
end)

T.case("folder texts with slashes and mixed separators read \"/\" as \"\\\"", function()
  local root = T.fixture({ x = { fs = { ["a.txt"] = 1, ["b.log"] = 1 } } }, "slashes")
  local sub = root .. "x\\fs\\"
  local slashed = root:gsub("\\", "/")
  A.instance("Slash", root)
  for _, path in ipairs({ slashed .. "x/fs/", root .. "x/fs/", slashed .. "x\\fs/a.txt" }) do
    Tovelgrid.SetPath("Slash", root)
    Tovelgrid.SetPath("Slash", path)
    T.eq(Tovelgrid.GetPath("Slash"), sub, "SetPath " .. path)
    T.same(A.sortedNames("Slash"), { "..", "a.txt", "b.log" }, "SetPath " .. path .. " lists the folder")
  end
  Tovelgrid.SetPath("Slash", root .. "x\\")
  Tovelgrid.SetPattern("Slash", "fs/*.txt")   -- the pattern's folder part, below the shown folder
  T.eq(Tovelgrid.GetPath("Slash"), sub)
  T.same(A.sortedNames("Slash"), { "..", "a.txt" })
  A.instance("SlashCreate", slashed .. "x/fs/", "*.txt")
  T.eq(Tovelgrid.GetPath("SlashCreate"), sub)
  T.same(A.sortedNames("SlashCreate"), { "..", "a.txt" })
end)

T.case("texts longer than a path never reach a different folder", function()
  A.instance("Long", folder)
  local all = A.sortedNames("Long")
  local long = string.rep("L", 5000)
  for _, case in ipairs({
    {"SetPath", folder .. long, folder},                     -- a long file name: its folder
    {"SetPath", folder .. long .. "\\", folder},            -- a folder part too long: refused
    {"SetPath", folder .. string.rep("d\\", 2500), folder},
    {"SetPath", string.rep("\\", 5000), folder},
    {"SetPath", long, ""},                                   -- no separator: the drive list
    {"SetPattern", long, folder},                            -- a pattern too long: refused
    {"SetPattern", string.rep("*.x;", 1250), folder},
  }) do
    local what = case[1] .. " " .. case[2]:sub(-12)
    Tovelgrid.SetPath("Long", folder)
    Tovelgrid[case[1]]("Long", case[2])
    T.eq(A.lastError(), 0, what)
    T.eq(Tovelgrid.GetPath("Long"), case[3], what)
    if case[3] ~= "" then T.same(A.sortedNames("Long"), all, what .. ": rows") end
  end
end)

T.case("SetDisplay rounds halves to even; other modes are large icons", function()
  for _, case in ipairs({{3, 1}, {2.5, 3}, {1, 2}, {3.5, 0}, {"x", 0}, {"3", 1}, {0, 0}, {-1, 0}, {2, 3}}) do
    Tovelgrid.SetDisplay("Q", case[1])
    T.eq(Host.ViewMode("Q"), case[2], "mode " .. tostring(case[1]))
  end
  Tovelgrid.SetDisplay("Q", Tovelgrid_Report)
  T.eq(Host.ViewMode("Q"), 1)
end)

T.case("SetDropFiles true, then false", function()
  A.instance("Drop", folder)
  T.eq(Host.DropFiles("Drop", {folder .. "readme.txt"}), false, "nothing accepts drops at first")
  Tovelgrid.SetDropFiles("Drop", true)
  T.truthy(A.hasBit(select(2, Host.Style(Host.Container("Drop"))), A.WS_EX_ACCEPTFILES), "container accepts")
  T.eq(Host.DropFiles("Drop", {folder .. "readme.txt"}), true)
  Tovelgrid.SetDropFiles("Drop", false)
  T.eq(Host.DropFiles("Drop", {folder .. "readme.txt"}), false)
  T.raises(function() Tovelgrid.SetDropFiles("Drop", 1) end, "[host] Argument 2 must be a boolean.")
end)

T.case("every function reports 456882 once the host object is destroyed", function()
  A.instance("Gone", folder)
  Host.Destroy("Gone")
  for _, name in ipairs({"Gone", "NeverCreated"}) do
    for _, case in ipairs({
      {"GetPath", {}, {""}}, {"GetSelectedItem", {}, {""}}, {"GetSelectedItemTable", {}, {nil}},
      {"GetSelectedItemType", {}, {""}}, {"SetPath", {"C:\\"}, {}}, {"SetPattern", {"*.x"}, {}},
      {"SetDisplay", {1}, {}}, {"SetDropFiles", {true}, {}}, {"SetCallback", {"print"}, {}},
    }) do
      Application.SetLastError(0)
      local results = {n = 0}
      local function collect(...) results = {n = select("#", ...), ...} end
      collect(Tovelgrid[case[1]](name, unpack(case[2])))
      T.eq(A.lastError(), A.ObjectNotFound, name .. " " .. case[1])
      T.eq(results.n, case[1]:match("^Get") and 1 or 0, name .. " " .. case[1] .. " result count")
      T.eq(results[1], case[3][1], name .. " " .. case[1] .. " result")
    end
  end
  T.same(Host.MessageBoxes(), {}, "no message box")
  T.eq(Tovelgrid.GetPath("Q"), folder, "other instances stay")
end)

T.case("argument checks", function()
  T.raises(function() Tovelgrid.GetPath() end, "[host] 1 arguments required.")
  T.raises(function() Tovelgrid.SetPath("Q") end, "[host] 2 arguments required.")
  T.raises(function() Tovelgrid.GetSelectedItem(nil) end, "[host] Argument 1 must be a string.")
  T.raises(function() Tovelgrid.SetPattern("Q", {}) end, "[host] Argument 2 must be a string.")
  Tovelgrid.SetDisplay("Q", "x", "extra", "arguments")
  T.eq(A.lastError(), 0)
end)

T.finish()
