-- Shows one of the help page's worked examples in hostsim's page window, to try it by hand
-- without the application (try-examples.cmd beside the plugin runs it):
--   try-examples.cmd [file_picker | drop_target | log_viewer] [folder] [seconds]
-- The folder is the one the example shows (default: the package's folder); the window stays
-- until it is closed, or until the seconds have passed. Dialogs and message boxes of the
-- example are written to the console instead of being shown.
local modules = {file_picker = "FilePicker", drop_target = "DropTarget", log_viewer = "LogViewer"}
local example = arg[1] or "file_picker"
local package = SCRIPT_DIR:match("^(.*)[\\/][^\\/]+$") or SCRIPT_DIR
local folder = arg[2] or (package .. "\\")
if not modules[example] then
  error("no example '" .. example .. "': file_picker, drop_target or log_viewer", 0)
end
if not folder:match("[\\/]$") then folder = folder .. "\\" end

assert(loadfile(package .. "\\examples\\" .. example .. ".lua"))()
local width, height = Host.ClientSize(Host.Page())
Host.AddListBox("ListBox1", 10, 10, width - 20, height - 20)
if not _G[modules[example]].Start("ListBox1", folder) then
  error("the example did not start in " .. folder, 0)
end
print(("%s shows %s: close the window to end"):format(example, Tovelgrid.GetPath("ListBox1")))
Host.Run(tonumber(arg[3]))
