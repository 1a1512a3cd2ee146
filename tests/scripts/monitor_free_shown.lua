-- The host frees the module while watched lists are shown: the module really unloads (its
-- monitor threads hold no reference while they serve), the host's list boxes get their own
-- procedures back, and nothing is left over across loads. A list whose folder is slow to watch
-- keeps the module only until its opening returns.
local T = dofile(SCRIPT_DIR .. "/_lib.lua")
local A = dofile(SCRIPT_DIR .. "/_actions.lua")

local folder = Host.PluginPath():match("^(.*[\\/])") or ""
local seams = assert(package.loadlib(folder .. "testseams.dll", "luaopen_testseams"))()
local Cycles = 5

-- Whether the plugin is mapped: the helper refuses a module that is not.
local function loaded() return (pcall(seams.SlowWatch, Host.PluginPath(), "", 0)) end

local function handleCount()
  Host.Handles()
  return #Host.Handles()
end

T.case("freeing the module with watched lists shown unloads it, " .. Cycles .. " times, handles flat", function()
  local shown = T.fixture({["a.txt"] = 1}, "shown")
  local before
  for cycle = 0, Cycles do   -- cycle 0 warms the platform's one-time set-up
    local box = A.listBox("Shown" .. cycle)
    local own = Host.WindowProc(box)
    T.eq(Tovelgrid.Create("Shown" .. cycle, shown), true)
    Host.WriteFile(shown .. "change" .. cycle .. ".txt", 1)   -- a change on its way as the module goes
    T.eq(Host.FreePlugin(), true)
    T.eq(loaded(), false, "cycle " .. cycle .. ": unloaded at once")
    T.eq(Host.WindowProc(box), own, "cycle " .. cycle .. ": the host's procedure is back")
    Host.Pump(20)
    Host.Destroy("Shown" .. cycle)
    T.eq(Host.LoadPlugin(), true)
    if cycle == 0 then before = handleCount() end
  end
  T.eq(handleCount(), before, "no handle left over")
end)

T.case("a list whose folder is slow to watch keeps the module until its opening returns", function()
  local slow = T.fixture({["s.txt"] = 1}, "slow")
  local box = A.listBox("Slow")
  local own = Host.WindowProc(box)
  seams.SlowWatch(Host.PluginPath(), slow, 1500)
  local start = Host.Clock()
  T.eq(Tovelgrid.Create("Slow", slow), true)
  T.truthy(Host.Clock() - start < 1, "Create returns at once: " .. (Host.Clock() - start))
  T.eq(Host.FreePlugin(), true)
  T.truthy(Host.PumpUntil(function() return not loaded() end, 5000), "unloaded once the opening returned")
  T.eq(Host.WindowProc(box), own, "the host's procedure is back")
  Host.Pump(50)
  T.eq(Host.LoadPlugin(), true)
  local quick = T.fixture({["q.txt"] = 1}, "quick")
  T.eq(Tovelgrid.Create("Slow", quick), true)
  Host.WriteFile(quick .. "new.txt", 1)
  T.truthy(Host.PumpUntil(function() return T.rowOf("Slow", "new.txt") ~= nil end, 3000), "a new load watches again")
end)

T.finish()
