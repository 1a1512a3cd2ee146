-- File picker: the user browses folders and picks a text or Lua file with a double-click or
-- Return. Start it once the page is shown:
--   FilePicker.Start("ListBox1", "C:\\Users\\Public\\Documents\\")
FilePicker = {}

function FilePicker.Start(object, folder)
  -- The folder must end with a backslash; "*.txt;*.lua" is two patterns.
  local flags = {AutoSort = true, FullRowSelect = true, MultiSelect = true, NoMyDocuments = true}
  if not Tovelgrid.Create(object, folder, "*.txt;*.lua", flags) then
    local code = Application.GetLastError()
    Dialog.Message("File picker", "No file list: " .. tostring(_tblErrorMessages[code] or code))
    return false
  end
  Tovelgrid.SetCallback(object, "FilePicker.OnEvent")
  return true
end

function FilePicker.OnEvent(object, event, argument)
  if event == "OnDoubleClick" or event == "OnReturn" then
    -- argument: the full path of the first selected row. A folder row's path ends with a
    -- backslash (".." rows end with ".."), and the list opens it by itself after this call.
    if Tovelgrid.GetSelectedItemType(object) == "File" then
      FilePicker.Picked = argument
      Dialog.Message("File picker", "You picked " .. argument)
    end
  elseif event == "OnKey" and argument == "8" then
    -- Backspace does not go up by itself: C:\Data\Old\ -> C:\Data\, C:\ -> the drive list.
    local folder = Tovelgrid.GetPath(object)
    if folder ~= "" then
      Tovelgrid.SetPath(object, folder:match("^(.*\\)[^\\]+\\$") or "")
    end
  end
end

-- The full paths of all selected files: GetSelectedItemTable gives names, GetPath the folder.
function FilePicker.Selection(object)
  local paths = {}
  local selection = Tovelgrid.GetSelectedItemTable(object)   -- nil when nothing is selected
  if selection then
    local folder = Tovelgrid.GetPath(object)
    for i = 1, selection.Selected do
      if selection.Type[i] == "File" then paths[#paths + 1] = folder .. selection.Name[i] end
    end
  end
  return paths
end
