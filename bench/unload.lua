-- Unload time: load, Create a watched list, unload, 20 times; the median and the largest
-- FreeLibrary. Once with the script's state open at FreeLibrary (the entry point takes the list
-- down), once with the list made in a state of its own that closes first (the module shuts down
-- then, and FreeLibrary finds nothing to do). Run by scripts/bench.sh.
local Cycles = 20
local folder = Host.TempDir("unload")

local function report(what, times)
  table.sort(times)
  print(string.format("unload with a watched list, %s (%d cycles): median %.1f ms, largest %.1f ms", what, Cycles,
    times[math.floor(#times / 2) + 1], times[#times]))
end

local function timedFree()
  local started = Host.Clock()
  Host.FreePlugin()
  return (Host.Clock() - started) * 1000
end

local open, closed, closing = {}, {}, {}
for _ = 1, Cycles do
  Host.AddListBox("Unload", 10, 10, 300, 200)
  assert(Tovelgrid.Create("Unload", folder, "*.*", {}), "Create")
  Host.Pump(10)
  open[#open + 1] = timedFree()
  Host.Destroy("Unload")
  assert(Host.LoadPlugin(nil, true), "load")
  Host.AddListBox("Unload", 10, 10, 300, 200)
  local started = Host.Clock()
  assert(Host.RunState([[assert(Tovelgrid.Create("Unload", ...)); Host.Pump(10)]], folder))
  closing[#closing + 1] = (Host.Clock() - started) * 1000
  closed[#closed + 1] = timedFree()
  Host.Destroy("Unload")
  assert(Host.LoadPlugin(), "load again")
end
report("the state still open", open)
report("after the state closed", closed)
report("creating and closing the state (the shutdown included)", closing)
