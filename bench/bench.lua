-- Benchmark of the file list, run by hostsim:
--   hostsim Tovelgrid.lmd bench/bench.lua <bench.dll> [--quick]
-- Folders of 1,000, 10,000 and 100,000 files, one of 1,000 programs and shortcuts, and 10,000 and
-- 100,000 names outside the code page made through the wide calls (--quick: the 100,000 folders
-- are left out). For each it prints the median and the spread (min-max) of: the raw enumeration
-- (the wide one for the wide names), Create with AutoSort when it returns and when the list's
-- first paint has ended, a refill of the same folder, sorts by Name, Size and Modified (header
-- clicks), the first switch of a fresh list into each display mode and back to the report view,
-- destroying the list and the platform's explorer browser; each to the end of the list's paint
-- and as a ratio to the raw enumeration of the same folder in the same run. Then the plugin's
-- memory per row beyond the names (PagefileUsage before and after a Create) and the per-row cost
-- of the largest folder against 10,000.
local benchDll = arg[1] or "bench.dll"
local quick = false
for i = 1, #arg do if arg[i] == "--quick" then quick = true end end

local bench = assert(package.loadlib(benchDll, "luaopen_bench"))()
local folders = {
  { count = 1000, set = "plain" }, { count = 10000, set = "plain" }, { count = 100000, set = "plain" },
  { count = 1000, set = "programs" }, { count = 10000, set = "wide" }, { count = 100000, set = "wide" },
}
local runs = 5
local modeRuns = 3
local extensions = { "txt", "log", "dat", "cpp", "h", "ini", "xml", "csv", "bmp", "html" }
-- Five batches with their own name prefix and size, so names and sizes vary.
local batches = {
  { prefix = "File", size = 0 }, { prefix = "report", size = 1 }, { prefix = "Data", size = 1025 },
  { prefix = "img", size = 2049 }, { prefix = "Note", size = 3073 },
}
-- Names outside the ANSI code page: Cyrillic, Greek and Japanese prefixes.
local widePrefixes = { "Отчёт ", "Ωμέγα-", "資料" }
local programExtensions = { "exe", "lnk", "ico", "icl" }

local stats = dofile(SCRIPT_DIR .. "/_stats.lua")
local median, range = stats.median, stats.range

local function shareOf(count, parts, i)
  return math.floor(count / parts) + ((i <= count % parts) and 1 or 0)
end

local function makeFolder(spec)
  local folder = Host.TempDir("bench-" .. spec.set .. "-" .. spec.count)
  local start = Host.Clock()
  if spec.set == "plain" then
    for i, batch in ipairs(batches) do
      Host.MakeFiles(folder, shareOf(spec.count, #batches, i), batch.prefix, extensions, batch.size)
    end
  elseif spec.set == "programs" then
    Host.MakeFiles(folder, spec.count, "Tool", programExtensions, 0)
  else
    for i, prefix in ipairs(widePrefixes) do
      bench.MakeWideFiles(folder, shareOf(spec.count, #widePrefixes, i), prefix, extensions)
    end
  end
  io.write(string.format("  %d files made in %.1f s\n", spec.count, Host.Clock() - start))
  return folder
end

local objects = 0
local function newListBox()
  objects = objects + 1
  local name = "Bench" .. objects
  Host.AddListBox(name, 0, 0, 760, 540)
  return name
end

-- fn's time until it returns and until the list's paint that it caused has ended.
local function timedWithPaint(list, fn)
  local start = Host.Clock()
  fn()
  local returned = Host.Clock()
  local painted = bench.PaintEnd(Host.ListView(list))
  assert(painted, "the list did not paint")
  return returned - start, math.max(painted, returned) - start
end

local results = {}
local memory = {}         -- "set count" -> bytes per row beyond the names
local createPerRow = {}   -- count -> seconds per row of Create (plain folders)
local plainCreate = {}    -- count -> median Create with its paint (plain folders)

local function measure(spec)
  local count = spec.count
  io.write(string.format("folder of %d files (%s)\n", count, spec.set))
  local folder = makeFolder(spec)
  local samples = {}
  local function sample(what) samples[what] = samples[what] or {}; return samples[what] end

  local nameBytes = 0
  for _ = 1, runs do
    local seconds, entries, bytes
    if spec.set == "wide" then
      seconds, entries = bench.EnumerateWide(folder)
    else
      seconds, entries, bytes = bench.Enumerate(folder)
      nameBytes = bytes
    end
    assert(entries == count + 2, "enumeration found " .. entries .. " entries")
    table.insert(sample("raw"), seconds)
  end
  if spec.set == "plain" then
    for _ = 1, runs do
      local seconds, failure = bench.Browse(Host.Page(), folder)
      if seconds then table.insert(sample("browser"), seconds) else io.write("  explorer browser: ", failure, "\n") end
      Host.Pump(0)
    end
  end

  -- A fresh list with its first paint; its Create is timed.
  local function freshList()
    collectgarbage()
    local list = newListBox()
    local before = bench.Memory()
    local ok
    local returned, painted = timedWithPaint(list, function()
      ok = Tovelgrid.Create(list, folder, "*.*", { AutoSort = true })
    end)
    assert(ok == true, "Create failed")
    table.insert(sample("create"), returned)
    table.insert(sample("create+paint"), painted)
    assert(Host.RowCount(list) == count + 1, "rows: " .. Host.RowCount(list))
    return list, before
  end
  local function destroy(list)
    local start = Host.Clock()
    Host.Destroy(list)
    table.insert(sample("destroy"), Host.Clock() - start)
    Host.Pump(0)   -- the page repaints the freed area: the host's work, not the list's
  end

  local list
  for _ = 1, runs do
    if list then destroy(list) end
    local before
    list, before = freshList()
    -- Names in the code page were counted by the enumeration; wide names are counted as the list keeps them.
    table.insert(sample("memory"), (bench.Memory() - before - nameBytes) / (count + 1))
  end
  for _ = 1, runs do
    table.insert(sample("refill"), select(2, timedWithPaint(list, function() Tovelgrid.SetPath(list, folder) end)))
  end
  -- Header clicks: the first click on a column sorts ascending, then the direction alternates.
  local sorts = spec.set == "plain" and { { "sort Name", 0 }, { "sort Size", 1 }, { "sort Modified", 3 } }
    or spec.set == "wide" and { { "sort Name", 0 } } or {}
  for _, column in ipairs(sorts) do
    for _ = 1, runs do
      table.insert(sample(column[1]), select(2, timedWithPaint(list, function() Host.HeaderClick(list, column[2]) end)))
    end
  end
  destroy(list)

  -- The first switch of a fresh list into each display mode (a list view keeps the icon
  -- positions it once computed, so only a first switch does the work); from large icons back
  -- to the report view.
  if spec.set == "plain" then
    for _, mode in ipairs({ { "mode LargeIcon", 0 }, { "mode SmallIcon", 1 }, { "mode List", 2 } }) do
      for _ = 1, modeRuns do
        list = freshList()
        table.insert(sample(mode[1]), select(2, timedWithPaint(list, function() Tovelgrid.SetDisplay(list, mode[2]) end)))
        if mode[2] == 0 then
          table.insert(sample("mode Report"), select(2, timedWithPaint(list, function() Tovelgrid.SetDisplay(list, 3) end)))
        end
        destroy(list)
      end
    end
  end
  Host.RemoveTree(folder)

  local raw = median(samples.raw)
  local browser = samples.browser and samples.browser[1] and median(samples.browser)
  for _, what in ipairs({ "raw", "create", "create+paint", "refill", "sort Name", "sort Size", "sort Modified",
                         "mode LargeIcon", "mode SmallIcon", "mode List", "mode Report", "destroy", "browser" }) do
    if samples[what] and samples[what][1] then
      local low, high = range(samples[what])
      local value = median(samples[what])
      local r = { spec = spec, what = what, value = value, low = low, high = high, raw = raw, n = #samples[what] }
      if what == "create+paint" then
        r.browser = browser
        if spec.set == "programs" then r.plain = plainCreate[count] end
      end
      results[#results + 1] = r
    end
  end
  memory[#memory + 1] = { spec = spec, value = median(samples.memory) }
  if spec.set == "plain" then
    createPerRow[count] = median(samples.create) / (count + 1)
    plainCreate[count] = median(samples["create+paint"])
  end
end

local labels = { raw = "raw enumeration", create = "Create (AutoSort), returned",
                 ["create+paint"] = "Create (AutoSort), first paint", refill = "refill (SetPath, same folder)",
                 browser = "explorer browser BrowseToIDList", ["mode Report"] = "mode Report (from LargeIcon)" }
local started = Host.Clock()
for _, spec in ipairs(folders) do
  if not (quick and spec.count > 10000) then measure(spec) end
end

io.write(string.format("\nmedians and ranges (min-max) of %d runs, %d for the display modes (Wine); times to the end of the list's paint\n",
  runs, modeRuns))
io.write(string.format("%8s %-8s  %-32s %9s %19s %7s %15s %9s\n", "files", "set", "measure", "ms", "(range)", "x raw",
  "(range)", "x other"))
for _, r in ipairs(results) do
  local other = ""
  if r.plain then other = string.format("%.2f plain", r.value / r.plain)
  elseif r.browser then other = string.format("%.2f brws", r.value / r.browser) end
  io.write(string.format("%8d %-8s  %-32s %9.1f %8.1f - %8.1f %7.2f %6.2f - %6.2f %9s\n", r.spec.count, r.spec.set,
    labels[r.what] or r.what, r.value * 1000, r.low * 1000, r.high * 1000, r.value / r.raw, r.low / r.raw,
    r.high / r.raw, other))
end
io.write("\nplugin memory per row beyond the names (PagefileUsage after Create minus before; wide names included)\n")
for _, m in ipairs(memory) do
  io.write(string.format("%8d %-8s %10.0f bytes\n", m.spec.count, m.spec.set, m.value))
end
if createPerRow[100000] and createPerRow[10000] then
  io.write(string.format("per-row cost of Create, 100000 over 10000: %.2f\n", createPerRow[100000] / createPerRow[10000]))
end
io.write(string.format("total %.0f s\n", Host.Clock() - started))
