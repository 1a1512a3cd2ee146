-- Benchmark of the refresh after changes on disk, run by hostsim from the build folder:
--   hostsim Tovelgrid.lmd bench/refresh.lua [--quick] [--bursts | --floods]
-- Bursts: a list shows a folder of 10,000 files (sorted by Name); then 1,000 files are created
-- in it, either in one burst while the list's thread is busy, or in steps of 50 with the
-- messages handled in between. For each it prints the fills performed and the time until the
-- list shows the final state (medians of several runs).
-- Floods: a list shows a folder of 2,000 files while another thread (bench.dll) grows one file
-- in it every 20 ms for 5 s, or makes and deletes files without pause for 10 s. For each it
-- prints the UI thread's processor share while the stream lasts, the longest stall of the
-- message queue (how far one 100 ms pump ran over), the fills, and the time from the stream's
-- end until the list shows the final state.
local quick, bursts, floods = false, true, true
for i = 1, #arg do
  if arg[i] == "--quick" then quick = true end
  if arg[i] == "--bursts" then floods = false end
  if arg[i] == "--floods" then bursts = false end
end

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

-- A list on the folder, sorted by Name, with row 0 selected; returns its list view and the
-- selection changes that one refresh sends. The pause that follows a refresh is let pass, so
-- the changes measured meet a quiet list.
local function watchedList(list, folder)
  Host.AddListBox(list, 0, 0, 760, 540)
  assert(Tovelgrid.Create(list, folder, "*.*", { AutoSort = true }) == true)
  local view = Host.ListView(list)
  Host.Select(list, { 0 }, 0)
  Host.Pump(0)
  Host.PageMessages()
  Host.PostMessage(Host.Container(list), FolderChangedMessage, 0, view)
  Host.Pump(0)
  local perFill = math.max(selectionChanges(view), 1)
  Host.Pump(1000)
  return view, perFill
end

local function run(kind, index)
  local folder = Host.TempDir("refresh-" .. kind .. index)
  Host.MakeFiles(folder, base, "Base", extensions)
  local list = "Refresh" .. kind .. index
  local view, perFill = watchedList(list, folder)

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

if bursts then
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
end

-- --- floods

local floodBase, pumpMs = 2000, 100

-- The list's rows match a fresh list of the same folder: the growing file's size cell, or the
-- row count once every churned file is gone.
local function finalCheck(kind, list, folder, growRow)
  local reference = "FloodReference"
  Host.AddListBox(reference, 0, 0, 760, 540)
  assert(Tovelgrid.Create(reference, folder, "*.*", { AutoSort = true }) == true)
  local wanted = kind == "grow" and Host.Row(reference, growRow)[2] or Host.RowCount(reference)
  Host.Destroy(reference)
  if kind == "grow" then
    return function() return Host.Row(list, growRow)[2] == wanted end
  end
  return function() return Host.RowCount(list) == wanted end
end

local function flood(bench, kind, index)
  local folder = Host.TempDir("flood-" .. kind .. index)
  Host.MakeFiles(folder, floodBase, "Base", extensions)
  local grown = folder .. "growing.dat"
  if kind == "grow" then Host.WriteFile(grown, 1) end
  local list = "Flood" .. kind .. index
  local view, perFill = watchedList(list, folder)
  local growRow
  for i, row in ipairs(Host.Rows(list)) do if row[1] == "growing.dat" then growRow = i - 1 end end

  local seconds = kind == "grow" and 5 or 10
  local cpuBefore, start = bench.ThreadTimes(), Host.Clock()
  if kind == "grow" then
    assert(bench.StartFlood("grow", grown, 20, seconds * 1000))
  else
    assert(bench.StartFlood("churn", folder, 0, seconds * 1000))
  end
  local stall, changes = 0, 0
  while true do
    local running
    running, changes = bench.FloodRunning()
    if not running then break end
    local pumpStart = Host.Clock()
    Host.Pump(pumpMs)
    stall = math.max(stall, Host.Clock() - pumpStart - pumpMs / 1000)
  end
  local ended = Host.Clock()
  local share = (bench.ThreadTimes() - cpuBefore) / (ended - start)
  local fills = selectionChanges(view) / perFill
  local shown = Host.PumpUntil(finalCheck(kind, list, folder, growRow), 30000)
  local toFinal = Host.Clock() - ended
  assert(shown, kind .. ": the list never showed the final state")
  Host.Destroy(list)
  Host.Pump(0)
  Host.RemoveTree(folder)
  return { share = share, stall = stall, fills = fills, changes = changes, final = toFinal }
end

if floods then
  local bench = assert(package.loadlib("bench.dll", "luaopen_bench"))()
  io.write(string.format("\nfloods in a shown folder of %d files (Wine)\n", floodBase))
  io.write(string.format("%-36s %8s %8s %10s %7s %8s %12s\n", "stream", "changes", "UI CPU", "stall ms",
    "fills", "fills/s", "ms to final"))
  for _, kind in ipairs({ "grow", "churn" }) do
    local results = {}
    for i = 1, runs do results[i] = flood(bench, kind, i) end
    local function med(field)
      local values = {}
      for i, r in ipairs(results) do values[i] = r[field] end
      return median(values)
    end
    local label = kind == "grow" and "one file grows every 20 ms, 5 s" or "files made and deleted, 10 s"
    local seconds = kind == "grow" and 5 or 10
    io.write(string.format("%-36s %8.0f %7.0f%% %10.0f %7.0f %8.1f %12.0f\n", label, med("changes"),
      med("share") * 100, med("stall") * 1000, med("fills"), med("fills") / seconds, med("final") * 1000))
  end
end
