-- Loading and unloading the module many times leaves the process no kernel handle: not the
-- monitor's threads, events and change notifications, nor anything the module's runtime makes.
-- Handles are counted by probing their values (Host.Handles), as the platform's own count
-- answers 0 here.
local T = dofile(SCRIPT_DIR .. "/_lib.lua")

local Cycles = 20
local Wait = 3000

-- The open handles: their count and their types by value, taken twice so that a handle the
-- probe itself opens lazily is there in both counts.
local function handles()
  Host.Handles()
  local list = Host.Handles()
  local byValue = {}
  for _, h in ipairs(list) do byValue[h.value] = h.type end
  return {count = #list, byValue = byValue}
end

-- The count of after, expected to be that of before; the message names the new handles'
-- types ("Semaphore x20").
local function expectNoneLeft(before, after, what)
  local types, names = {}, {}
  for value, kind in pairs(after.byValue) do
    if before.byValue[value] ~= kind then
      if not types[kind] then names[#names + 1] = kind end
      types[kind] = (types[kind] or 0) + 1
    end
  end
  table.sort(names)
  for i, kind in ipairs(names) do names[i] = kind .. " x" .. types[kind] end
  T.eq(after.count, before.count, what .. " (new: " .. (#names > 0 and table.concat(names, ", ") or "none") .. ")")
end

local function shows(object, file) return function() return T.rowOf(object, file) ~= nil end end

-- One load's worth of work: a watched list that refreshes once, then (unless keep) destroyed.
local function useList(object, folder, keep)
  Host.AddListBox(object, 10, 10, 300, 200)
  T.eq(Tovelgrid.Create(object, folder, "*.*", {AutoSort = true}), true, "Create " .. object)
  Host.WriteFile(folder .. object .. ".txt", 1)
  T.truthy(Host.PumpUntil(shows(object, object .. ".txt"), Wait), object .. " refreshes")
  if not keep then
    Host.Destroy(object)
    Host.Pump(0)
  end
end

local function reload()
  T.eq(Host.FreePlugin(), true, "unloaded")
  Host.Pump(20)
  T.eq(Host.LoadPlugin(), true, "loaded again")
end

T.case(Cycles .. " loads and unloads with a list created and destroyed in each", function()
  local folder = Host.TempDir("cycles")
  useList("Warm", folder)   -- the platform's own one-time set-up (comctl32, shell) happens here
  reload()
  local before = handles()
  for cycle = 1, Cycles do
    useList("Cycle" .. cycle, folder)
    reload()
  end
  expectNoneLeft(before, handles(), "handles after " .. Cycles .. " cycles")
end)

T.case("unloading while lists are shown and watched", function()
  local folder = Host.TempDir("live")
  useList("LiveWarm", folder, true)
  reload()
  local before = handles()
  for cycle = 1, 5 do
    useList("LiveA" .. cycle, folder, true)
    useList("LiveB" .. cycle, Host.TempDir("live" .. cycle), true)
    reload()   -- the shutdown dismantles both instances and stops their monitor
  end
  expectNoneLeft(before, handles(), "handles after unloading live lists")
end)

T.finish()
