-- More lists than one wait can watch: 100 lists, each on its own folder, all refresh; lists
-- that go away free their places for new ones.
local T = dofile(SCRIPT_DIR .. "/_lib.lua")

local Count = 100
local Wait = 5000

local function name(i) return "Many" .. i end

local function allShow(lists, file)
  return function()
    for _, i in ipairs(lists) do
      if not T.rowOf(name(i), file) then return false end
    end
    return true
  end
end

local function missing(lists, file)
  local out = {}
  for _, i in ipairs(lists) do
    if not T.rowOf(name(i), file) then out[#out + 1] = i end
  end
  return out
end

local base = Host.TempDir()
local folders, all = {}, {}
for i = 1, Count do
  folders[i] = base .. "f" .. i .. "\\"
  Host.MakeDir(folders[i])
  Host.AddListBox(name(i), (i % 10) * 70, math.floor(i / 10) * 50, 70, 50)
  T.eq(Tovelgrid.Create(name(i), folders[i], "*.*", {}), true, "Create " .. name(i))
  all[#all + 1] = i
end

T.case("each of 100 lists refreshes after a change in its own folder", function()
  for i = 1, Count do Host.WriteFile(folders[i] .. "new.txt", 1) end
  Host.PumpUntil(allShow(all, "new.txt"), Wait)
  T.same(missing(all, "new.txt"), {}, "lists that did not refresh")
end)

T.case("a change in one folder refreshes only its list", function()
  Host.WriteFile(folders[77] .. "only77.txt", 1)
  T.truthy(Host.PumpUntil(allShow({ 77 }, "only77.txt"), Wait))
  T.eq(T.rowOf(name(76), "only77.txt"), nil)
end)

T.case("destroyed lists leave the rest watched, and new lists take their places", function()
  local kept = {}
  for i = 1, Count do
    if i % 2 == 0 then Host.Destroy(name(i)) else kept[#kept + 1] = i end
  end
  for i = 1, Count, 2 do Host.Remove(folders[i] .. "new.txt") end
  Host.PumpUntil(function() return #missing(kept, "new.txt") == #kept end, Wait)
  T.eq(#missing(kept, "new.txt"), #kept, "every remaining list saw the deletion")
  local fresh = {}
  for i = 2, Count, 2 do
    Host.AddListBox(name(i), (i % 10) * 70, math.floor(i / 10) * 50, 70, 50)
    T.eq(Tovelgrid.Create(name(i), folders[i], "*.*", {}), true)
    fresh[#fresh + 1] = i
  end
  for i = 2, Count, 2 do Host.WriteFile(folders[i] .. "again.txt", 1) end
  Host.PumpUntil(allShow(fresh, "again.txt"), Wait)
  T.same(missing(fresh, "again.txt"), {}, "new lists that did not refresh")
end)

T.finish()
