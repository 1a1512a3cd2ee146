-- Unloading and loading the module again, many times in one process: the monitor threads end
-- with the module, and a second load watches folders as the first did.
local T = dofile(SCRIPT_DIR .. "/_lib.lua")

local Rounds = 12
local Wait = 3000

local function shows(object, file) return function() return T.rowOf(object, file) ~= nil end end

local function createWatched(object, folder)
  Host.AddListBox(object, 10, 10, 300, 200)
  T.eq(Tovelgrid.Create(object, folder, "*.*", {}), true, "Create " .. object)
end

T.case("load, create, destroy, free, again and again; every load refreshes", function()
  for round = 1, Rounds do
    local folder = Host.TempDir("round" .. round)
    local object = "Round" .. round
    createWatched(object, folder)
    Host.WriteFile(folder .. "seen.txt", 1)
    T.truthy(Host.PumpUntil(shows(object, "seen.txt"), Wait), "round " .. round .. " refreshes")
    Host.Destroy(object)
    Host.WriteFile(folder .. "late.txt", 1)   -- a change with no list left to tell
    Host.FreePlugin()
    Host.Pump(20)
    T.truthy(Host.LoadPlugin(), "round " .. round .. " loads again")
  end
end)

T.case("freeing the module while lists are watched and changes are arriving", function()
  for round = 1, 4 do
    local folders = {}
    for i = 1, 3 do
      folders[i] = Host.TempDir("live" .. round .. "-" .. i)
      createWatched("Live" .. round .. "-" .. i, folders[i])
    end
    for i = 1, 3 do Host.WriteFile(folders[i] .. "busy.txt", 1) end
    Host.FreePlugin()   -- the lists are still shown and their folders just changed
    Host.Pump(50)
    T.truthy(Host.LoadPlugin(), "loads again")
  end
  local folder = Host.TempDir("after")
  createWatched("After", folder)
  Host.WriteFile(folder .. "fresh.txt", 1)
  T.truthy(Host.PumpUntil(shows("After", "fresh.txt"), Wait), "the monitor works after all that")
end)

T.finish()
