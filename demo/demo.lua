-- The demo page: a list box that shows a folder through Tovelgrid.Create.
--   hostsim Tovelgrid.lmd demo.lua <folder> [<screenshot.bmp>]
-- With a screenshot path (no display) the drawn page is saved there and the demo ends; without
-- one the page stays open until it is closed.
local folder, screenshot = arg[1], arg[2]
local LB_ADDSTRING = 0x0180

Host.AddListBox("ListBox1", 10, 10, 765, 540)

local created = false
if Tovelgrid and Tovelgrid.Create then
  local ok, result = pcall(Tovelgrid.Create, "ListBox1", folder or "", "*.*",
    {FullRowSelect = true, AlwaysShowSelection = true, MultiSelect = true, AutoSort = true})
  created = ok and result == true
  if not ok then print("demo: Tovelgrid.Create raised: " .. tostring(result)) end
end

if created then
  Tovelgrid.SetDisplay("ListBox1", Tovelgrid_Report)
  function DemoCallback(object, event, argument)
    print(string.format("demo: %s %s %s", object, event, tostring(argument)))
  end
  Tovelgrid.SetCallback("ListBox1", "DemoCallback")
  print("demo: the list shows " .. Tovelgrid.GetPath("ListBox1") .. " (" .. Host.RowCount("ListBox1") .. " rows)")
  Host.Focus("ListBox1")
  for i, row in ipairs(Host.Rows("ListBox1")) do
    if row[1] == "report.doc" then Host.Select("ListBox1", {i - 1}, i - 1) end   -- as a user's click leaves it
  end
else
  -- The file list is not there yet: show what the module says about itself instead.
  local box = Host.Window("ListBox1")
  local texts = Host.PluginTexts()
  local lines = {
    "The file list could not be created (last error " .. tostring(Application.GetLastError()) .. ").",
    "Plugin: " .. texts.name .. " " .. texts.version .. " (" .. texts.lua .. ")",
  }
  for line in (texts.author .. "\r\n"):gmatch("(.-)\r\n") do lines[#lines + 1] = "  " .. line end
  lines[#lines + 1] = "Action document: " .. #texts.xml .. " bytes"
  local exports = Host.Exports()
  lines[#lines + 1] = "Exports (" .. #exports .. "):"
  for i = 1, #exports, 4 do
    lines[#lines + 1] = "  " .. table.concat(exports, ", ", i, math.min(i + 3, #exports))
  end
  for _, line in ipairs(lines) do Host.SendMessage(box, LB_ADDSTRING, 0, line) end
  print("demo: Tovelgrid.Create did not succeed; the list box shows the plugin's information")
end

Host.Pump(800)
if screenshot then
  local width, height = Host.Screenshot(screenshot)
  print(string.format("demo: took a %dx%d screenshot of the page", width, height))
else
  print("demo: close the window to end")
  Host.Run()
end
