-- Helpers shared by the sort scripts: row names and kinds of a list, creation of a list.
local S = {}

S.ParentFolder, S.ParentToDrives, S.Folder, S.MyDocuments, S.File = 251, 250, 252, 253, 255

function S.names(object)
  local names = {}
  for i, row in ipairs(Host.Rows(object)) do names[i] = row[1] end
  return names
end

function S.kinds(object)
  local kinds = {}
  for i, row in ipairs(Host.Rows(object)) do kinds[i] = row.kind end
  return kinds
end

-- Every row carries the kind that its name says (a sort must give each row its data value back).
function S.kindsMatchNames(T, object, folderNames)
  for i, row in ipairs(Host.Rows(object)) do
    local expected = S.File
    if row[1] == ".." then
      expected = row.kind == S.ParentToDrives and S.ParentToDrives or S.ParentFolder
    elseif folderNames[row[1]] then
      expected = S.Folder
    end
    T.eq(row.kind, expected, "kind of row " .. i .. " (" .. tostring(row[1]) .. ")")
  end
end

-- A fresh list box with a file list in it; returns the object name.
local created = 0
function S.create(T, path, pattern, flags)
  created = created + 1
  local object = "SortList" .. created
  Host.AddListBox(object, 10, 10, 500, 400)
  T.eq(Tovelgrid.Create(object, path, pattern or "*.*", flags or {}), true, "Create " .. object)
  return object
end

-- The rows from first to last as a set (for rows whose order among themselves is not fixed).
function S.set(list, first, last)
  local set = {}
  for i = first, last do set[list[i]] = true end
  return set
end

return S
