-- The pattern list: ";"-separated sub-patterns in their order, the end at an empty one, and a
-- file that several sub-patterns match listed once, where it matched first.
local T = dofile(SCRIPT_DIR .. "/_lib.lua")
local F = dofile(SCRIPT_DIR .. "/_filelist.lua")

local root = T.fixture({ sub = {}, ["a.txt"] = 1, ["b.TXT"] = 2, ["c.log"] = 3, ["d.doc"] = 4, ["e.log"] = 5 })

-- The file names of a list, and the classes of its rows in order ("..", "folder", ".txt" ...).
local files = F.fileNames

local function sorted(names)
  table.sort(names, function(a, b) return a:lower() < b:lower() end)
  return names
end

local function extensionRuns(names)
  local runs = {}
  for _, name in ipairs(names) do
    local extension = name:match("%.(%w+)$"):lower()
    if runs[#runs] ~= extension then runs[#runs + 1] = extension end
  end
  return runs
end

T.case("sub-patterns are searched in their order", function()
  local list = F.create(T, root, "*.log;*.txt")
  local names = files(list)
  T.same(sorted(files(list)), { "a.txt", "b.TXT", "c.log", "e.log" })
  T.same(extensionRuns(names), { "log", "txt" }, "all .log files before all .txt files")
  T.same({ F.names(list)[1], F.names(list)[2] }, { "..", "sub" }, "'..' and the folder come first")
end)

T.case("matching ignores letter case", function()
  T.same(sorted(files(F.create(T, root, "*.txt"))), { "a.txt", "b.TXT" })
end)

T.case("a file that two sub-patterns match is listed once, at its first match", function()
  local list = F.create(T, root, "*.txt;*.*")
  local names = files(list)
  T.eq(#names, 5, "every file once: " .. T.show(names))
  T.same(sorted({ names[1], names[2] }), { "a.txt", "b.TXT" }, "the .txt files where *.txt found them")
  T.same(sorted({ names[3], names[4], names[5] }), { "c.log", "d.doc", "e.log" })
  T.same(sorted(files(F.create(T, root, "*.log;c.*;*.log"))), { "c.log", "e.log" }, "repeated sub-patterns")
end)

T.case("the list ends at the first empty sub-pattern", function()
  T.same(sorted(files(F.create(T, root, "*.txt;;*.log"))), { "a.txt", "b.TXT" })
  local list = F.create(T, root, ";*.txt")
  T.same(files(list), {}, "a leading ';' lists no files")
  T.same(F.names(list), { "..", "sub" }, "folders and '..' are not affected")
  T.same(sorted(files(F.create(T, root, "*.doc;"))), { "d.doc" }, "a trailing ';' ends the list")
end)

T.case("a pattern without wildcards names one file; one that matches nothing lists none", function()
  T.same(files(F.create(T, root, "d.doc")), { "d.doc" })
  T.same(F.names(F.create(T, root, "nothing.*;*.zzz")), { "..", "sub" })
end)

T.case("AutoSort orders the files of all sub-patterns together", function()
  local list = F.create(T, root, "*.txt;*.log", { AutoSort = true })
  T.same(F.names(list), { "..", "sub", "a.txt", "b.TXT", "c.log", "e.log" })
end)

T.finish()
