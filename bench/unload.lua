-- Unload time: load, Create a watched list, unload, 20 times; the median and the largest
-- FreeLibrary. Run by scripts/bench.sh.
local Cycles = 20
local folder = Host.TempDir("unload")
local times = {}
for cycle = 1, Cycles do
  Host.AddListBox("Unload", 10, 10, 300, 200)
  assert(Tovelgrid.Create("Unload", folder, "*.*", {}), "Create")
  Host.Pump(10)
  local started = Host.Clock()
  Host.FreePlugin()
  times[#times + 1] = (Host.Clock() - started) * 1000
  Host.Destroy("Unload")
  assert(Host.LoadPlugin(), "load again")
end
table.sort(times)
print(string.format("unload with a watched list (%d cycles): median %.1f ms, largest %.1f ms", Cycles,
  times[math.floor(#times / 2) + 1], times[#times]))
