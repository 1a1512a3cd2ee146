-- Opening rows by double-click and Return: folders, "..", drives, the documents folder, files;
-- the control's event reports; what carries over to the new folder.
local T = dofile(SCRIPT_DIR .. "/_lib.lua")
local F = dofile(SCRIPT_DIR .. "/_filelist.lua")

local VK_RETURN, VK_BACK = 0x0D, 0x08
local ControlEventMessage = 0x332F
local Opened, NotOpened = 768, 2

local root = T.fixture({
  Data = { Old = { ["deep.txt"] = 1 }, ["x.txt"] = 10, ["y.log"] = 20, ["z.txt"] = 3000 },
  Other = { ["o.txt"] = 1 },
  Third = {},
  ["top.txt"] = 5,
})

-- The codes of the ControlEventMessage reports the page got since the last call; with
-- openingsOnly, only those of openings (a double-click's first click reports 0 as well).
local function reports(openingsOnly)
  local out = {}
  for _, m in ipairs(Host.PageMessages()) do
    local code = m.lParam
    if m.message == ControlEventMessage and (not openingsOnly or code == Opened or code == NotOpened) then
      out[#out + 1] = code
    end
  end
  return out
end

local function open(list, name, how)
  local row = T.rowOf(list, name)
  T.truthy(row, name .. " is listed")
  if how == "return" then
    Host.Select(list, { row }, row)
    Host.Key(list, VK_RETURN)
  else
    Host.DoubleClick(list, row)
  end
end

local function rowOfKind(list, kind)
  for i, row in ipairs(Host.Rows(list)) do
    if row.kind == kind then return i - 1 end
  end
end

T.case("a folder opens by double-click and by Return", function()
  for _, how in ipairs({ "double-click", "return" }) do
    local list = F.create(T, root, "*.*")
    Host.PageMessages()
    open(list, "Data", how)
    T.eq(Tovelgrid.GetPath(list), root .. "Data\\", how)
    T.truthy(T.rowOf(list, "x.txt"), how .. ": the new folder's rows are shown")
    T.same(reports(true), { Opened }, how .. ": one report that a row was opened")
  end
end)

T.case("Return opens the row and arrows move in it, not the page's default button; Escape stays the page's", function()
  -- On a dialog page (hostsim --dialog) the dialog manager sees every key first.
  local dialogPage = Host.ClassName(Host.Page()) == "#32770"
  local VK_ESCAPE, VK_DOWN = 0x1B, 0x28
  local function commands(id)
    local n = 0
    for _, m in ipairs(Host.PageMessages()) do
      if m.message == 0x111 and m.wParam == id then n = n + 1 end
    end
    return n
  end
  local list = F.create(T, root, "*.*")
  Host.PageMessages()
  Host.Select(list, { 0 }, 0)
  Host.Key(list, VK_DOWN)
  T.eq(Host.SelectedRows(list)[1], 1, "Down moves to the next row")
  open(list, "Data", "return")
  T.eq(Tovelgrid.GetPath(list), root .. "Data\\", "Return opened the folder")
  T.eq(commands(1), 0, "the default button was not pressed")
  Host.Key(list, VK_ESCAPE)
  T.eq(commands(2), dialogPage and 1 or 0, "Escape is the dialog's Cancel")
end)

T.case("'..' leads to the parent folder, and from a drive root to the drive list", function()
  local list = F.create(T, root .. "Data\\Old\\", "*.*")
  open(list, "..")
  T.eq(Tovelgrid.GetPath(list), root .. "Data\\")
  open(list, "..", "return")
  T.eq(Tovelgrid.GetPath(list), root)
  local drive = F.create(T, "C:\\", "*.*")
  T.eq(Host.Rows(drive)[1].kind, F.ParentToDrives)
  open(drive, "..")
  T.eq(Tovelgrid.GetPath(drive), "", "the drive list")
  T.truthy(rowOfKind(drive, 2), "drive C is listed")
end)

T.case("'..' in the documents folder: the drive list, or its parent with NoMyDocuments", function()
  local documents = F.documentsPath(T)
  local list = F.create(T, documents, "*.*")
  open(list, "..")
  T.eq(Tovelgrid.GetPath(list), "")
  local plain = F.create(T, documents, "*.*", { NoMyDocuments = true })
  open(plain, "..")
  T.eq(Tovelgrid.GetPath(plain), documents:match("^(.*\\)[^\\]+\\$"))
end)

T.case("a drive row opens its root, the documents row the documents folder", function()
  local documents = F.documentsPath(T)
  local list = F.create(T, "", "*.*")
  Host.DoubleClick(list, rowOfKind(list, 2))
  T.eq(Tovelgrid.GetPath(list), "C:\\")
  open(list, "..")
  Host.DoubleClick(list, rowOfKind(list, F.MyDocuments))
  T.eq(Tovelgrid.GetPath(list), documents)
end)

T.case("a file opens nothing and reports code 2", function()
  local list = F.create(T, root, "*.*")
  Host.PageMessages()
  for _, how in ipairs({ "double-click", "return" }) do
    open(list, "top.txt", how)
    T.eq(Tovelgrid.GetPath(list), root, how)
  end
  T.same(reports(true), { NotOpened, NotOpened })
end)

T.case("with NoDirectoryChange nothing opens and every opening reports code 2", function()
  local list = F.create(T, root, "*.*", { NoDirectoryChange = true })
  Host.PageMessages()
  open(list, "Data")
  open(list, "..", "return")
  open(list, "top.txt")
  T.eq(Tovelgrid.GetPath(list), root)
  T.same(reports(true), { NotOpened, NotOpened, NotOpened })
end)

T.case("with three rows selected the first selected row is opened", function()
  local list = F.create(T, root, "*.*", { MultiSelect = true })
  local rows = { T.rowOf(list, "Other"), T.rowOf(list, "Third"), T.rowOf(list, "Data") }
  table.sort(rows)
  local first = Host.Rows(list)[rows[1] + 1][1]
  Host.Select(list, rows, rows[3])
  Host.Key(list, VK_RETURN)
  T.eq(Tovelgrid.GetPath(list), root .. first .. "\\", "Return")

  open(list, "..")
  rows = { T.rowOf(list, "Other"), T.rowOf(list, "Third"), T.rowOf(list, "Data") }
  table.sort(rows)
  first = Host.Rows(list)[rows[1] + 1][1]
  Host.Select(list, { rows[1], rows[2] }, rows[2])
  Host.DoubleClick(list, rows[3], "ctrl")   -- adds the third to the selection
  T.eq(Tovelgrid.GetPath(list), root .. first .. "\\", "double-click on the third")
end)

T.case("with no row selected nothing opens and the report is 768", function()
  local list = F.create(T, root, "*.*")
  local ways = {
    { "an empty-space double-click", function() Host.DoubleClick(list, -1) end, { 0, Opened } },
    { "Return on a focused row that is not selected", function()
        Host.Select(list, {}, 1); Host.Key(list, VK_RETURN) end, { Opened } },
  }
  for _, way in ipairs(ways) do
    Host.PageMessages()
    way[2]()
    T.eq(Tovelgrid.GetPath(list), root, way[1])
    T.same(reports(), way[3], way[1])
  end
end)

T.case("Backspace does not go up a folder", function()
  local list = F.create(T, root .. "Data\\", "*.*")
  Host.Select(list, { 1 }, 1)
  Host.Key(list, VK_BACK)
  T.eq(Tovelgrid.GetPath(list), root .. "Data\\")
end)

T.case("pattern, sort column and direction carry over to the opened folder", function()
  local list = F.create(T, root, "*.txt")
  Host.HeaderClick(list, 1)   -- Size, ascending
  Host.HeaderClick(list, 1)   -- descending
  Host.PageMessages()
  open(list, "Data")
  local names = F.names(list)
  T.eq(names[1], "..")
  T.eq(#names, 4, "'..', Old and the two .txt files")
  T.truthy(T.rowOf(list, "z.txt") < T.rowOf(list, "x.txt"), "largest first")
  T.same(reports(), { 0, Opened }, "the header clicks reported nothing")
  open(list, "Old")
  T.same(F.names(list), { "..", "deep.txt" })
end)

T.case("clicks and right-clicks are reported to the page window", function()
  local list = F.create(T, root, "*.*")
  Host.PageMessages()
  Host.Click(list, 1)
  Host.RightClick(list, 1)
  Host.RightDoubleClick(list, 1)
  T.same(reports(), { 0, 1, 1, 3 }, "click, right-click, right double-click (its first click too)")
  local commands = 0
  Host.Click(list, 2)
  for _, m in ipairs(Host.PageMessages()) do
    if m.message == 0x111 and m.wParam == 0x3000000 and m.lParam == Host.ListView(list) then
      commands = commands + 1
    end
  end
  T.truthy(commands >= 1, "a selection change sends WM_COMMAND 0x300 to the page")
end)

T.finish()
