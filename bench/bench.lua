-- Benchmark of the file list, run by hostsim:
--   hostsim Tovelgrid.lmd bench/bench.lua <bench.dll> [--quick]
-- For folders of 1,000, 10,000 and 100,000 files (--quick: the first two) it prints the median
-- of several runs of: the raw enumeration, Create with AutoSort (including its first paint), a
-- refill of the same folder, sorts by Name, Size and Modified (header clicks), switching the
-- display mode, destroying the list and the platform's explorer browser; then the plugin's
-- memory per row beyond the names (PagefileUsage before and after a Create) and the per-row cost
-- of the largest folder against 10,000.
local benchDll = arg[1] or "bench.dll"
local quick = false
for i = 1, #arg do if arg[i] == "--quick" then quick = true end end

local bench = assert(package.loadlib(benchDll, "luaopen_bench"))()
local counts = quick and { 1000, 10000 } or { 1000, 10000, 100000 }
local runs = 5
local extensions = { "txt", "log", "dat", "cpp", "h", "ini", "xml", "csv", "bmp", "html" }
-- Five batches with their own name prefix and size, so names and sizes vary.
local batches = {
  { prefix = "File", size = 0 }, { prefix = "report", size = 1 }, { prefix = "Data", size = 1025 },
  { prefix = "img", size = 2049 }, { prefix = "Note", size = 3073 },
}

local median = dofile(SCRIPT_DIR .. "/_stats.lua").median

local function timed(fn)
  local start = Host.Clock()
  fn()
  return Host.Clock() - start
end

local function makeFolder(count)
  local folder = Host.TempDir("bench-" .. count)
  local start = Host.Clock()
  for i, batch in ipairs(batches) do
    local share = math.floor(count / #batches) + ((i <= count % #batches) and 1 or 0)
    Host.MakeFiles(folder, share, batch.prefix, extensions, batch.size)
  end
  io.write(string.format("  %d files made in %.1f s\n", count, Host.Clock() - start))
  return folder
end

local objects = 0
local function newListBox()
  objects = objects + 1
  local name = "Bench" .. objects
  Host.AddListBox(name, 0, 0, 760, 540)
  return name
end

local results = {}
local memory = {}         -- bytes per row beyond the names
local createPerRow = {}   -- seconds per row of Create

local function measure(count)
  io.write(string.format("folder of %d files\n", count))
  local folder = makeFolder(count)
  local samples = {}
  local function sample(what) samples[what] = samples[what] or {}; return samples[what] end

  local nameBytes
  for _ = 1, runs do
    local seconds, entries, bytes = bench.Enumerate(folder)
    assert(entries == count + 2, "enumeration found " .. entries .. " entries")
    table.insert(sample("raw"), seconds)
    nameBytes = bytes
  end
  for _ = 1, runs do
    local seconds, failure = bench.Browse(Host.Page(), folder)
    if seconds then table.insert(sample("browser"), seconds) else io.write("  explorer browser: ", failure, "\n") end
    Host.Pump(0)
  end

  local list
  for run = 1, runs do
    if list then
      table.insert(sample("destroy"), timed(function() Host.Destroy(list) end))
      Host.Pump(0)   -- the page repaints the freed area: the host's work, not the list's
    end
    collectgarbage()
    list = newListBox()
    local before = bench.Memory()
    local ok
    table.insert(sample("create"), timed(function()
      ok = Tovelgrid.Create(list, folder, "*.*", { AutoSort = true })
    end))
    assert(ok == true, "Create failed")
    table.insert(sample("memory"), (bench.Memory() - before - nameBytes) / (count + 1))
    assert(Host.RowCount(list) == count + 1, "rows: " .. Host.RowCount(list))
  end
  for _ = 1, runs do
    table.insert(sample("refill"), timed(function() Tovelgrid.SetPath(list, folder) end))
  end
  -- Header clicks: the first click on a column sorts ascending, then the direction alternates.
  for _, column in ipairs({ { "sort Name", 0 }, { "sort Size", 1 }, { "sort Modified", 3 } }) do
    for _ = 1, runs do
      table.insert(sample(column[1]), timed(function() Host.HeaderClick(list, column[2]) end))
    end
  end
  -- The display modes (the icon views measure every label, so fewer runs on large folders).
  local modeRuns = count > 10000 and 1 or 3
  for _, mode in ipairs({ { "mode LargeIcon", 0 }, { "mode SmallIcon", 1 }, { "mode List", 2 }, { "mode Report", 3 } }) do
    for _ = 1, modeRuns do
      table.insert(sample(mode[1]), timed(function() Tovelgrid.SetDisplay(list, mode[2]); Host.Pump(0) end))
      if mode[2] ~= 3 then Tovelgrid.SetDisplay(list, 3); Host.Pump(0) end
    end
  end
  table.insert(sample("destroy"), timed(function() Host.Destroy(list) end))
  Host.Pump(0)
  Host.RemoveTree(folder)

  local raw = median(samples.raw)
  local browser = samples.browser[1] and median(samples.browser)
  for _, what in ipairs({ "raw", "create", "refill", "sort Name", "sort Size", "sort Modified", "mode LargeIcon",
                         "mode SmallIcon", "mode List", "mode Report", "destroy", "browser" }) do
    if samples[what] and samples[what][1] then
      results[#results + 1] = { count = count, what = what, value = median(samples[what]), raw = raw,
                                browser = what == "create" and browser or nil }
    end
  end
  memory[count] = median(samples.memory)
  createPerRow[count] = median(samples.create) / (count + 1)
end

local labels = { raw = "raw enumeration", create = "Create (AutoSort)", refill = "refill (SetPath, same folder)",
                 browser = "explorer browser BrowseToIDList" }
local started = Host.Clock()
for _, count in ipairs(counts) do measure(count) end

io.write(string.format("\nmedians of %d runs (Wine)\n", runs))
io.write(string.format("%8s  %-32s %10s %9s %11s\n", "files", "measure", "ms", "x raw", "x browser"))
for _, r in ipairs(results) do
  io.write(string.format("%8d  %-32s %10.1f %9.2f %11s\n", r.count, labels[r.what] or r.what, r.value * 1000,
    r.value / r.raw, r.browser and string.format("%.2f", r.value / r.browser) or ""))
end
io.write("\nplugin memory per row beyond the names (PagefileUsage after Create minus before)\n")
for _, count in ipairs(counts) do
  io.write(string.format("%8d  %10.0f bytes\n", count, memory[count]))
end
local largest = counts[#counts]
if largest > 10000 and createPerRow[10000] then
  io.write(string.format("per-row cost of Create, %d over 10000: %.2f\n", largest,
    createPerRow[largest] / createPerRow[10000]))
end
io.write(string.format("total %.0f s\n", Host.Clock() - started))
