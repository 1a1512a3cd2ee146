-- Benchmark of the refresh after changes on disk, run by hostsim:
--   hostsim Tovelgrid.lmd bench/refresh.lua [--quick]
-- A list shows a folder of 10,000 files (sorted by Name); then 1,000 files are created in it,
-- either in one burst while the list's thread is busy, or in steps of 50 with the messages
-- handled in between. For each it prints the fills performed and the time until the list
-- shows the final state (medians of several runs).
local quick = false
for i = 1, #arg do if arg[i] == "--quick" then quick = true end end

local base, burst, step = 10000, 1000, 50
local runs = quick and 1 or 3
local WM_COMMAND, SelectionChanged, FolderChangedMessage = 0x111, 0x3000000, 0x3340
local extensions = { "txt", "log", "dat", "cpp", "h" }

local median = dofile(SCRIPT_DIR .. "/_stats.lua").median

-- With row 0 selected every fill ends by selecting it again, one selection change each: the
-- changes counted, divided by those of a single refresh, give the fills.
local function selectionChanges(view)
  local count = 0
  for _, m in ipairs(Host.PageMessages()) do
    if m.message == WM_COMMAND and m.wParam == SelectionChanged and m.lParam == view then count = count + 1 end
  end
  return count
end

local function run(kind, index)
  local folder = Host.TempDir("refresh-" .. kind .. index)
  Host.MakeFiles(folder, base, "Base", extensions)
  local list = "Refresh" .. kind .. index
  Host.AddListBox(list, 0, 0, 760, 540)
  assert(Tovelgrid.Create(list, folder, "*.*", { AutoSort = true }) == true)
  local view = Host.ListView(list)
  Host.Select(list, { 0 }, 0)
  Host.Pump(0)
  Host.PageMessages()
  Host.PostMessage(Host.Container(list), FolderChangedMessage, 0, view)
  Host.Pump(0)
  local perFill = math.max(selectionChanges(view), 1)

  local final = base + burst + 1
  local start = Host.Clock()
  if kind == "burst" then
    Host.MakeFiles(folder, burst, "New", extensions)
  else
    for s = 1, burst / step do
      Host.MakeFiles(folder, step, "New" .. s .. "_", extensions)
      Host.Pump(0)
    end
  end
  local shown = Host.PumpUntil(function() return Host.RowCount(list) == final end, 60000)
  local elapsed = Host.Clock() - start
  Host.Pump(1000)   -- refreshes still under way count as well
  local fills = selectionChanges(view) / perFill
  assert(shown, kind .. ": the list never showed " .. final .. " rows")
  Host.Destroy(list)
  Host.Pump(0)
  Host.RemoveTree(folder)
  return elapsed, fills
end

io.write(string.format("refresh after %d creations in a shown folder of %d files (Wine)\n", burst, base))
io.write(string.format("%-34s %8s %14s\n", "creations", "fills", "ms to final"))
for _, kind in ipairs({ "burst", "steps" }) do
  local times, fills = {}, {}
  for i = 1, runs do
    times[i], fills[i] = run(kind, i)
  end
  local label = kind == "burst" and "one burst, list busy meanwhile" or string.format("steps of %d, messages between", step)
  io.write(string.format("%-34s %8.0f %14.0f\n", label, median(fills), median(times) * 1000))
end
