-- Drop target: files dragged from the desktop or a folder window onto the list are copied into
-- the folder it shows; Delete removes the selected files. The list refreshes by itself when
-- the folder changes. Start it once the page is shown:
--   DropTarget.Start("ListBox1", "C:\\Users\\Public\\Inbox\\")
DropTarget = {Copied = {}, Skipped = {}}

function DropTarget.Start(object, inbox)
  local flags = {AutoSort = true, MultiSelect = true, NoFolders = true, NoParentFolder = true,
                 NoDirectoryChange = true}
  if not Tovelgrid.Create(object, inbox, "*.*", flags) then return false end
  Tovelgrid.SetCallback(object, "DropTarget.OnEvent")
  Tovelgrid.SetDropFiles(object, true)   -- nothing accepts drops until this call
  return true
end

local function copyFile(from, to)
  local source = io.open(from, "rb")
  if not source then return false end
  local data = source:read("*a")
  source:close()
  local target = io.open(to, "wb")
  if not target then return false end
  target:write(data)
  target:close()
  return true
end

function DropTarget.OnEvent(object, event, argument)
  if event == "OnDropFile" then
    -- One event per dropped file or folder, with its full path (a folder's has no final
    -- backslash); a folder cannot be opened as a file and is skipped.
    local target = Tovelgrid.GetPath(object) .. argument:match("[^\\]+$")
    if copyFile(argument, target) then
      DropTarget.Copied[#DropTarget.Copied + 1] = target
    else
      DropTarget.Skipped[#DropTarget.Skipped + 1] = argument
    end
  elseif event == "OnKey" and argument == "46" then   -- Delete
    local selection = Tovelgrid.GetSelectedItemTable(object)
    local folder = Tovelgrid.GetPath(object)
    for i = 1, selection and selection.Selected or 0 do
      os.remove(folder .. selection.Name[i])
    end
  end
end
