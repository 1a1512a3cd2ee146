-- Script code that runs inside a call the plugin makes (a focus event while the drive requester
-- opens or closes, the page's command handler while a refresh selects rows again, SetDisplay,
-- SetPath) and replaces or destroys its own instance: no window is left without its list, the
-- process keeps the handles it had, and the object works afterwards. This platform has no drive
-- that answers "not ready", so the test helper module makes drive C answer so.
local T = dofile(SCRIPT_DIR .. "/_lib.lua")
local F = dofile(SCRIPT_DIR .. "/_filelist.lua")

local BM_CLICK, CancelId, TextId = 0xF5, 2, 12291
local DriveC = 2
local Wait = 3000

local folder = Host.PluginPath():match("^(.*[\\/])") or ""
local seams = assert(package.loadlib(folder .. "testseams.dll", "luaopen_testseams"))()
T.eq(seams.NotReadyDrives(Host.PluginPath(), "C"), 1, "the plugin's free-space import is redirected")

-- The visible requester dialogs of the thread.
local function requesters()
  local out = {}
  for _, w in ipairs(Host.ThreadWindows()) do
    for _, child in ipairs(Host.Children(w.handle)) do
      if child.id == TextId and w.visible then out[#out + 1] = w.handle end
    end
  end
  return out
end

local function cancelOf(dialog)
  for _, child in ipairs(Host.Children(dialog)) do
    if child.id == CancelId then return child.handle end
  end
end

local function handleCount()
  local out = {}
  for _, h in ipairs(Host.Handles()) do out[#out + 1] = h.type end
  table.sort(out)
  return table.concat(out, ",")
end

-- What the script does to its own instance, once, from inside the plugin's call.
local actions = {
  replace = function(object, path) Tovelgrid.Create(object, path, "*.*", {}) end,
  destroy = function(object) Host.Destroy(object) end,
}

-- Each trigger: makes a list (returns its path), arms `fire` on the named events or the page's
-- command handler, and runs the plugin's call.
local triggers = {
  { "the requester opens", "", function(list, fire)
      Host.Focus(list)
      Host.Pump(0)
      fire.on({ "OnKillFocus", "OnSetFocus" })
      Host.DoubleClick(list, F.indexOfKind(list, DriveC))
    end, true },
  { "the requester closes", "", function(list, fire)
      Host.DoubleClick(list, F.indexOfKind(list, DriveC))
      local open = requesters()
      T.eq(#open, 1, "the requester is open")
      fire.on({ "OnKillFocus", "OnSetFocus" })
      Host.SendMessage(cancelOf(open[1]), BM_CLICK, 0, 0)
    end },
  { "a refresh selects rows again", "fixture", function(list, fire, path)
      Host.Select(list, { 1, 2 }, 2)
      Host.Pump(0)
      fire.onCommand()
      Host.WriteFile(path .. "new.txt", 1)
      Host.PumpUntil(function() return fire.fired end, Wait)
    end, true },
  { "SetDisplay", "fixture", function(list, fire)
      Host.Focus(list)
      Host.Select(list, { 1 }, 1)
      Host.Pump(0)
      fire.on({ "OnKillFocus", "OnSetFocus" })
      fire.onCommand()
      Tovelgrid.SetDisplay(list, Tovelgrid_LargeIcon)
    end },
  { "SetPath", "fixture", function(list, fire, path)
      Host.Focus(list)
      Host.Select(list, { 1 }, 1)
      Host.Pump(0)
      fire.on({ "OnKillFocus", "OnSetFocus" })
      fire.onCommand()
      Tovelgrid.SetPath(list, path .. "Sub\\")
    end },
}

-- One run of a trigger with an action; returns the top-level windows and kernel handles of the
-- thread and process before and after.
local function run(trigger, actionName, action)
  local what = trigger[1] .. ", " .. actionName
  local path = trigger[2] == "fixture" and T.fixture({ ["a.txt"] = 1, ["b.txt"] = 1, Sub = {} }) or ""
  local list = F.create(T, path, "*.*", { AutoSort = true, MultiSelect = true })
  Host.Pump(0)
  local before = { windows = #Host.ThreadWindows(), handles = handleCount() }
  local fire = { fired = false }
  local armed = {}
  local function act()
    if fire.fired then return end
    fire.fired = true
    action(list, path)
  end
  function fire.on(events) for _, e in ipairs(events) do armed[e] = true end end
  function fire.onCommand() Host.OnPageCommand(function() act() end) end
  ReentryCallback = function(_, event) if armed[event] then act() end end
  Tovelgrid.SetCallback(list, "ReentryCallback")

  trigger[3](list, fire, path)
  Host.Pump(0)
  Host.OnPageCommand(nil)
  ReentryCallback = nil
  if trigger[4] then T.truthy(fire.fired, what .. ": the script ran inside the call") end

  T.same(requesters(), {}, what .. ": no requester left open")
  if actionName == "replace" and fire.fired then
    T.eq(Tovelgrid.GetPath(list), path, what .. ": the new instance answers")
    T.eq(Host.IsEnabled(Host.ListView(list)), true, what .. ": and takes input")
  end
  pcall(Host.Destroy, list)
  Host.Pump(0)
  return before, { windows = #Host.ThreadWindows(), handles = handleCount() }
end

T.case("a callback replaces or destroys its instance inside the plugin's own calls", function()
  for _, trigger in ipairs(triggers) do
    for actionName, action in pairs(actions) do
      local what = trigger[1] .. ", " .. actionName
      local before, after = run(trigger, actionName, action)
      T.eq(after.windows, before.windows, what .. ": top-level windows as before")
      -- the platform makes some objects on first use (a lock's wait semaphore): a second run
      -- must leave the count where the first left it
      local _, again = run(trigger, actionName, action)
      T.eq(again.handles, after.handles, what .. ": handles as before")
    end
  end
end)

T.case("replacing or destroying the instance while its requester is open closes the requester", function()
  for actionName, action in pairs(actions) do
    local list = F.create(T, "", "*.*")
    local windowsBefore = #Host.ThreadWindows()
    Host.DoubleClick(list, F.indexOfKind(list, DriveC))
    T.eq(#requesters(), 1, actionName .. ": open")
    action(list, "")
    Host.Pump(0)
    T.same(requesters(), {}, actionName .. ": closed with its list")
    pcall(Host.Destroy, list)
    Host.Pump(0)
    T.eq(#Host.ThreadWindows(), windowsBefore, actionName .. ": no window left")
  end
end)

T.finish()
