-- The three worked examples of the help page (examples/*.lua), driven as a user would.
--   hostsim Tovelgrid.lmd examples.lua [examples folder]   (default: the repository's examples/)
local T = require("hostsim.test")
local examples = arg[1] or (SCRIPT_DIR .. "\\..\\..\\examples")
examples = examples:gsub("[\\/]$", "") .. "\\"

local VK_BACK, VK_DELETE, VK_RETURN = 8, 46, 13
local Wait = 5000

local function dialogs()
  local out = {}
  for _, box in ipairs(Host.MessageBoxes()) do out[#out + 1] = {box.kind, box.caption, box.text} end
  return out
end

local function load(name)
  local chunk = assert(loadfile(examples .. name))
  chunk()
end

T.case("file picker", function()
  load("file_picker.lua")
  local folder = T.fixture({Docs = {["notes.txt"] = "n", Old = {}}, ["a.lua"] = "a", ["b.txt"] = "b", ["c.doc"] = "c"})
  Host.AddListBox("ListBox1", 10, 10, 500, 300)
  T.eq(FilePicker.Start("ListBox1", folder), true)
  T.same(T.names("ListBox1"), {"..", "Docs", "a.lua", "b.txt"}, "two patterns, sorted, folders first")

  Host.DoubleClick("ListBox1", T.rowOf("ListBox1", "b.txt"))
  T.eq(FilePicker.Picked, folder .. "b.txt")
  T.same(dialogs(), {{"dialog", "File picker", "You picked " .. folder .. "b.txt"}})

  Host.DoubleClick("ListBox1", T.rowOf("ListBox1", "Docs"))
  T.eq(Tovelgrid.GetPath("ListBox1"), folder .. "Docs\\", "a folder opens")
  T.same(dialogs(), {}, "and is not picked")
  Host.Select("ListBox1", {T.rowOf("ListBox1", "notes.txt")}, T.rowOf("ListBox1", "notes.txt"))
  Host.Key("ListBox1", VK_RETURN)
  T.eq(FilePicker.Picked, folder .. "Docs\\notes.txt", "Return picks too")
  Host.MessageBoxes()

  Host.Key("ListBox1", VK_BACK)
  T.eq(Tovelgrid.GetPath("ListBox1"), folder, "Backspace goes up")
  Host.Select("ListBox1", {T.rowOf("ListBox1", "Docs"), T.rowOf("ListBox1", "a.lua"), T.rowOf("ListBox1", "b.txt")})
  T.same(FilePicker.Selection("ListBox1"), {folder .. "a.lua", folder .. "b.txt"}, "selected files only")
  Host.Select("ListBox1", {})
  T.same(FilePicker.Selection("ListBox1"), {}, "nothing selected")

  Tovelgrid.SetPath("ListBox1", folder:sub(1, 3))   -- the drive root
  Host.Key("ListBox1", VK_BACK)
  T.eq(Tovelgrid.GetPath("ListBox1"), "", "from a drive root to the drive list")
  Host.Key("ListBox1", VK_BACK)
  T.eq(Tovelgrid.GetPath("ListBox1"), "", "the drive list stays")

  T.eq(FilePicker.Start("NoSuchObject", folder), false)
  T.same(dialogs(), {{"dialog", "File picker", "No file list: Invalid host object."}})
  Host.Destroy("ListBox1")
end)

T.case("drop target", function()
  load("drop_target.lua")
  local source = T.fixture({["report.txt"] = "quarterly", ["photo.jpg"] = 2000, Sub = {["x.txt"] = 1}})
  local inbox = T.fixture({["old.txt"] = "kept"})
  Host.AddListBox("ListBox1", 10, 10, 500, 300)
  T.eq(DropTarget.Start("ListBox1", inbox), true)
  T.same(T.names("ListBox1"), {"old.txt"})

  T.eq(Host.DropFiles("ListBox1", {source .. "report.txt", source .. "Sub", source .. "photo.jpg"}), true)
  T.same(DropTarget.Copied, {inbox .. "report.txt", inbox .. "photo.jpg"})
  T.same(DropTarget.Skipped, {source .. "Sub"})
  T.truthy(Host.PumpUntil(function() return #T.names("ListBox1") == 3 end, Wait), "the copies show up")
  T.same(T.names("ListBox1"), {"old.txt", "photo.jpg", "report.txt"})
  local file = assert(io.open(inbox .. "report.txt", "rb"))
  T.eq(file:read("*a"), "quarterly", "copied whole")
  file:close()

  Host.Select("ListBox1", {T.rowOf("ListBox1", "old.txt"), T.rowOf("ListBox1", "photo.jpg")})
  Host.Key("ListBox1", VK_DELETE)
  T.truthy(Host.PumpUntil(function() return #T.names("ListBox1") == 1 end, Wait), "deleted files go")
  T.same(T.names("ListBox1"), {"report.txt"})
  T.same(Host.ListDir(inbox), {"report.txt"})
  Host.Destroy("ListBox1")
end)

T.case("log viewer", function()
  load("log_viewer.lua")
  local lines = {}
  for i = 1, 25 do lines[i] = "line " .. i end
  local logs = T.fixture({["app.log"] = table.concat(lines, "\r\n") .. "\r\n", ["error-1.log"] = "disk full\r\n",
    ["notes.txt"] = "not a log", Archive = {["old.log"] = "x"}})
  Host.AddListBox("ListBox1", 10, 10, 500, 300)
  T.eq(LogViewer.Start("ListBox1", logs), true)
  T.same(T.names("ListBox1"), {"app.log", "error-1.log"})

  Host.DoubleClick("ListBox1", T.rowOf("ListBox1", "app.log"))
  local tail = {}
  for i = 16, 25 do tail[#tail + 1] = "line " .. i end
  T.same(dialogs(), {{"dialog", "app.log", table.concat(tail, "\r\n")}}, "the last ten lines")

  Host.WriteText(logs .. "backup.log", "done\r\n")
  T.truthy(Host.PumpUntil(function() return T.rowOf("ListBox1", "backup.log") ~= nil end, Wait), "a new log shows up")
  T.same(T.names("ListBox1"), {"app.log", "backup.log", "error-1.log"})

  Host.Key("ListBox1", string.byte("E"))
  T.same(T.names("ListBox1"), {"error-1.log"}, "E: error logs")
  Host.WriteText(logs .. "error-2.log", "again\r\n")
  T.truthy(Host.PumpUntil(function() return T.rowOf("ListBox1", "error-2.log") ~= nil end, Wait),
    "the filter stays in force for new logs")
  Host.Key("ListBox1", string.byte("A"))
  T.same(T.names("ListBox1"), {"app.log", "backup.log", "error-1.log", "error-2.log"}, "A: all logs")

  Host.Click("ListBox1", -1)
  Host.Key("ListBox1", VK_RETURN)
  T.same(dialogs(), {}, "Return with nothing selected shows nothing")
  Host.Destroy("ListBox1")
end)

T.finish()
