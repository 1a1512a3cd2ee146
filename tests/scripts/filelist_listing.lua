-- Listing: the folder view and the drive list, row kinds and cells, the ".." kinds, the flags
-- that leave rows out, and how a list text is taken apart.
local T = dofile(SCRIPT_DIR .. "/_lib.lua")
local F = dofile(SCRIPT_DIR .. "/_filelist.lua")

local HIDDEN_READONLY = 0x3
local root = T.fixture({
  b = {}, A = {},
  ["c.txt"] = 1025, ["B.txt"] = 0, ["one.dat"] = 1, ["kilo.dat"] = 1024, ["million.dat"] = 1000000,
  ["secret.log"] = { size = 5, attrs = HIDDEN_READONLY },
})

local function kindsByName(list)
  local out = {}
  for _, row in ipairs(Host.Rows(list)) do out[row[1]] = row.kind end
  return out
end

T.case("a folder view lists '..', then the folders, then the files", function()
  local list = F.create(T, root, "*.*")
  local rows = Host.Rows(list)
  T.eq(#rows, 9)
  T.same({ rows[1][1], rows[1].kind }, { "..", F.ParentFolder })
  T.same({ [rows[2][1]] = rows[2].kind, [rows[3][1]] = rows[3].kind }, { A = F.Folder, b = F.Folder },
    "the folders come right after '..'")
  for i = 4, #rows do T.eq(rows[i].kind, F.File, "row " .. i .. " is a file") end
  T.eq(kindsByName(list)["secret.log"], F.File, "hidden and read-only files are listed")
  for _, row in ipairs(rows) do T.eq(row.selected, false, "nothing selected after the fill") end
end)

T.case("cells by row kind: sizes in KB, types, dates", function()
  local list = F.create(T, root, "*.*")
  local sizes = { ["B.txt"] = "0 KB", ["one.dat"] = "1 KB", ["kilo.dat"] = "1 KB", ["c.txt"] = "2 KB",
                  ["million.dat"] = "977 KB", ["secret.log"] = "1 KB" }
  for name, size in pairs(sizes) do
    local row = F.row(list, name)
    T.eq(row[2], size, name .. " size")
    T.truthy(row[3] ~= "", name .. " has a type name")
    T.truthy(row[4]:match("%d") and row[4]:match(" "), name .. " has a date and time: " .. row[4])
  end
  T.eq(F.row(list, "c.txt")[3], F.row(list, "B.txt")[3], "one extension, one type name")
  local folder = F.row(list, "A")
  T.same({ folder[2], folder[3] }, { "", "" }, "a folder has no size or type")
  T.truthy(folder[4] ~= "", "a folder has a date")
  T.same(Host.Rows(list)[1], { "..", "", "", "", kind = F.ParentFolder, selected = false, focused = false },
    "'..' has only its name")
end)

T.case("the drive list: drives in letter order, then the documents folder", function()
  local list = F.create(T, "", "*.*")
  local rows = Host.Rows(list)
  T.truthy(#rows >= 2, "at least C: and the documents row")
  for i = 1, #rows - 1 do
    T.truthy(rows[i].kind >= 0 and rows[i].kind < 32, "row " .. i .. " is a drive")
    T.truthy(rows[i][1] ~= "", "row " .. i .. " has a name")
    if i > 1 then T.truthy(rows[i].kind > rows[i - 1].kind, "letter order at row " .. i) end
    T.same({ rows[i][2], rows[i][3], rows[i][4] }, { "", "", "" }, "a drive has only its name")
  end
  T.eq(rows[#rows].kind, F.MyDocuments, "the documents row comes last")
  T.eq(Tovelgrid.GetPath(list), "", "no folder in the drive list")
end)

T.case("drive and documents rows report their paths, not their display names", function()
  local list = F.create(T, "", "*.*")
  local drive = F.indexOfKind(list, 2)
  T.truthy(drive, "drive C is listed")
  T.eq(F.itemText(list, drive), "C:\\")
  T.eq(Tovelgrid.GetSelectedItemType(list), "Folder")
  local documents = F.itemText(list, F.indexOfKind(list, F.MyDocuments))
  T.truthy(documents:match("^%u:\\.+\\$"), "a full path ending with a backslash: " .. documents)
  T.eq(Tovelgrid.GetSelectedItemType(list), "Folder")
end)

T.case("the drive list without the documents folder, and empty with NoFolders", function()
  local list = F.create(T, "", "*.*", { NoMyDocuments = true })
  T.eq(F.indexOfKind(list, F.MyDocuments), nil)
  T.truthy(Host.RowCount(list) >= 1, "the drives stay")
  T.eq(Host.RowCount(F.create(T, "", "*.*", { NoFolders = true })), 0)
end)

T.case("the kind of '..' by folder", function()
  local documents = F.documentsPath(T)
  local cases = {
    { "C:\\", {}, F.ParentToDrives },
    { root, {}, F.ParentFolder },
    { documents, {}, F.ParentToDrives },
    { documents, { NoMyDocuments = true }, F.ParentFolder },
    { documents:sub(1, 3) .. documents:sub(4):upper(), {}, F.ParentFolder },   -- case differs: another text
  }
  for _, case in ipairs(cases) do
    case[2].NoFolders, case[2].NoFiles = true, true
    local list = F.create(T, case[1], "*.*", case[2])
    T.same(F.rows(list), { { "..", case[3] } }, case[1])
  end
end)

T.case("flags that leave rows out of a folder view", function()
  local cases = {
    { { NoFiles = true }, { "..", "A", "b" } },
    { { NoFolders = true }, { "..", "B.txt", "c.txt", "kilo.dat", "million.dat", "one.dat", "secret.log" } },
    { { NoParentFolder = true, NoFiles = true }, { "A", "b" } },
    { { NoFolders = true, NoFiles = true }, { ".." } },
  }
  for i, case in ipairs(cases) do
    local names = F.names(F.create(T, root, "*.*", case[1]))
    table.sort(names)
    table.sort(case[2])
    T.same(names, case[2], "case " .. i)
  end
end)

T.case("a folder that does not exist lists only '..'", function()
  T.same(F.rows(F.create(T, root .. "missing\\", "*.*")), { { "..", F.ParentFolder } })
  T.eq(Host.RowCount(F.create(T, root .. "missing\\", "*.*", { NoParentFolder = true })), 0)
end)

T.case("a list text is taken apart at its last backslash", function()
  local list = F.create(T, root, "c.*")
  T.same(F.names(list), { "..", "A", "b", "c.txt" }, "path and pattern")
  Tovelgrid.SetPattern(list, "*.dat")
  T.eq(Tovelgrid.GetPath(list), root, "a pattern keeps the folder")
  Tovelgrid.SetPath(list, root .. "A\\")
  T.eq(Tovelgrid.GetPath(list), root .. "A\\")
  Tovelgrid.SetPath(list, root)
  T.eq(#F.names(list), 6, "a folder keeps the pattern: '..', 2 folders, 3 .dat files")
  Tovelgrid.SetPath(list, root:lower())
  T.eq(Tovelgrid.GetPath(list), "C" .. root:lower():sub(2), "only the drive letter is raised")
  Tovelgrid.SetPath(list, "")
  T.eq(Tovelgrid.GetPath(list), "", "the empty text is the drive list")
  Tovelgrid.SetPattern(list, "*.txt")
  T.eq(Tovelgrid.GetPath(list), "", "a pattern alone stays in the drive list")
  Tovelgrid.SetPath(list, root)
  T.same(F.names(list), { "..", "A", "b", "B.txt", "c.txt" }, "the pattern set in the drive list holds")
end)

T.case("a path without its final backslash names the parent folder and a pattern", function()
  -- path, pattern: the texts <root>A*.* and <root>A; a folder's name as pattern matches no file
  for _, case in ipairs({ { root .. "A", "*.*" }, { root .. "A", "" }, { root:sub(1, -2), "" } }) do
    local list = F.create(T, case[1], case[2])
    local parent = case[1]:match("^(.*\\)")
    T.eq(Tovelgrid.GetPath(list), parent, case[1] .. case[2])
    if parent == root then T.same(F.names(list), { "..", "A", "b" }, case[1] .. case[2]) end
    T.eq(#Host.Rows(list) > 0 and Host.Rows(list)[1].kind, F.ParentFolder, case[1] .. case[2] .. ": '..' first")
  end
end)

T.case("sizes from 1 GiB on are rounded down, beyond 4 GiB too", function()
  local big = Host.TempDir("filelist_listing-big")
  local cases = {   -- sparse files
    { "below.bin", 1073741823, "1048576 KB" }, { "exact.bin", 1073741824, "1048576 KB" },
    { "above.bin", 1073741825, "1048576 KB" }, { "under4.bin", 4294967295, "4194303 KB" },
    { "four.bin", 4294967296, "4194304 KB" }, { "five.bin", 5 * 1073741824, "5242880 KB" },
  }
  for _, case in ipairs(cases) do Host.WriteFile(big .. case[1], case[2]) end
  local list = F.create(T, big, "*.*")
  for _, case in ipairs(cases) do T.eq(F.row(list, case[1])[2], case[3], case[1]) end
  Host.HeaderClick(list, 1)   -- Size ascending: the three 1048576 KB files compare equal
  local names = F.names(list)
  T.same({ names[1], names[5], names[6], names[7] }, { "..", "under4.bin", "four.bin", "five.bin" })
  Host.Destroy(list)
  Host.RemoveTree(big)
end)

T.case("any fill clears the selection", function()
  local list = F.create(T, root, "*.*", { MultiSelect = true })
  Host.Select(list, {1, 4})
  Tovelgrid.SetPattern(list, "*.*")
  for _, row in ipairs(Host.Rows(list)) do T.eq(row.selected, false, row[1]) end
end)

T.finish()
