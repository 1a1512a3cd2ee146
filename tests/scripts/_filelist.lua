-- Helpers shared by the filelist_* scripts.
local F = {}

F.Drive, F.ParentToDrives, F.ParentFolder, F.Folder, F.MyDocuments, F.File = 0, 250, 251, 252, 253, 255

local created = 0
-- A fresh list box holding a file list; returns the object name.
function F.create(T, path, pattern, flags)
  created = created + 1
  local object = "FileList" .. created
  Host.AddListBox(object, 10, 10, 520, 400)
  T.eq(Tovelgrid.Create(object, path, pattern, flags or {}), true, "Create " .. object)
  return object
end

-- {name, kind} of every row, in row order.
function F.rows(object)
  local out = {}
  for i, row in ipairs(Host.Rows(object)) do out[i] = {row[1], row.kind} end
  return out
end

function F.names(object)
  local out = {}
  for i, row in ipairs(Host.Rows(object)) do out[i] = row[1] end
  return out
end

-- The names of the file rows, in row order.
function F.fileNames(object)
  local out = {}
  for _, row in ipairs(Host.Rows(object)) do
    if row.kind == F.File then out[#out + 1] = row[1] end
  end
  return out
end

-- The row whose first cell is name, or nil.
function F.row(object, name)
  for _, row in ipairs(Host.Rows(object)) do
    if row[1] == name then return row end
  end
  return nil
end

-- The 0-based index of the first row of that kind, or nil.
function F.indexOfKind(object, kind)
  for i, row in ipairs(Host.Rows(object)) do
    if row.kind == kind then return i - 1 end
  end
  return nil
end

-- Selection-change commands (WM_COMMAND 0x3000000) the page got for this list since the last call.
function F.selectionCommands(object)
  local count = 0
  for _, m in ipairs(Host.PageMessages()) do
    if m.message == 0x111 and m.wParam == 0x3000000 and m.lParam == Host.ListView(object) then
      count = count + 1
    end
  end
  return count
end

-- What Tovelgrid.GetSelectedItem reports for the row at index (0-based).
function F.itemText(object, index)
  Host.Select(object, {index}, index)
  return Tovelgrid.GetSelectedItem(object)
end

-- The documents folder's path as the list reports it (from the drive list's documents row).
function F.documentsPath(T)
  local list = F.create(T, "", "*.*")
  local index = F.indexOfKind(list, F.MyDocuments)
  T.truthy(index, "the drive list has a documents row")
  return F.itemText(list, index)
end

return F
