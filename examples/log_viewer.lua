-- Log viewer: lists the log files of one folder; new and changed logs show up by themselves.
-- A double-click or Return shows the last lines of a log; E shows only error logs, A all logs.
-- Start it once the page is shown:
--   LogViewer.Start("ListBox1", "C:\\ProgramData\\MyApp\\Logs\\")
LogViewer = {Lines = 10}

function LogViewer.Start(object, folder)
  local flags = {AutoSort = true, FullRowSelect = true, GridLines = true, NoFolders = true,
                 NoParentFolder = true, NoDirectoryChange = true}
  if not Tovelgrid.Create(object, folder, "*.log", flags) then return false end
  Tovelgrid.SetCallback(object, "LogViewer.OnEvent")
  return true
end

local function lastLines(path, count)
  local lines = {}
  local file = io.open(path, "r")
  if not file then return "(cannot read " .. path .. ")" end
  for line in file:lines() do
    lines[#lines + 1] = line
    if #lines > count then table.remove(lines, 1) end
  end
  file:close()
  return table.concat(lines, "\r\n")
end

function LogViewer.OnEvent(object, event, argument)
  if (event == "OnDoubleClick" or event == "OnReturn") and argument ~= "" then
    Dialog.Message(Tovelgrid.GetSelectedItem(object), lastLines(argument, LogViewer.Lines))
  elseif event == "OnKey" and argument == "69" then   -- E
    Tovelgrid.SetPattern(object, "error*.log")
  elseif event == "OnKey" and argument == "65" then   -- A
    Tovelgrid.SetPattern(object, "*.log")
  end
end
