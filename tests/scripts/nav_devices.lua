-- Volumes that come and go after Create returned: the module's own top-level window takes the
-- platform's broadcast (sent here by Host.DeviceChange, as Wine sends none). A drive made to
-- appear: the test helper module adds its letter to the plugin's GetLogicalDrives.
local T = dofile(SCRIPT_DIR .. "/_lib.lua")
local F = dofile(SCRIPT_DIR .. "/_filelist.lua")

local folder = Host.PluginPath():match("^(.*[\\/])") or ""
local seams = assert(package.loadlib(folder .. "testseams.dll", "luaopen_testseams"))()
local DriveQ = 16

local function hasDrive(list, kind)
  for _, row in ipairs(Host.Rows(list)) do
    if row.kind == kind then return true end
  end
  return false
end

T.case("a drive list is listed again when a volume arrives or goes", function()
  local page = Host.Page()
  local before = Host.WindowProc(page)
  local list = F.create(T, "", "*.*")
  T.eq(Host.WindowProc(page), before, "nothing of the plugin on the host's top-level window")
  T.eq(hasDrive(list, DriveQ), false)
  T.eq(seams.ExtraDrives(Host.PluginPath(), "Q"), 1, "the plugin's drive query is redirected")
  T.truthy(Host.DeviceChange("arrival", "Q") >= 2, "sent to the page and the plugin's window")
  T.eq(hasDrive(list, DriveQ), true, "the new drive is shown")
  seams.ExtraDrives(Host.PluginPath(), "")
  Host.DeviceChange("removal", "Q")
  T.eq(hasDrive(list, DriveQ), false, "and is gone with its removal")
end)

T.case("a folder of a removed drive falls back to the drive list unless NoDirectoryChange", function()
  local shown = T.fixture({ ["a.txt"] = 1 })
  local letter = shown:sub(1, 1)
  local other = letter == "Q" and "R" or "Q"
  local list = F.create(T, shown, "*.*", { ReportChanges = true })
  local fixed = F.create(T, shown, "*.*", { NoDirectoryChange = true })
  local callback, events = T.recorder()
  Tovelgrid.SetCallback(list, callback)
  Host.Pump(0)
  events.clear()
  Host.DeviceChange("removal", other)
  T.eq(Tovelgrid.GetPath(list), shown, "another drive's removal changes nothing")
  Host.DeviceChange("removal", letter)
  T.eq(Tovelgrid.GetPath(list), "", "the list falls back")
  T.eq(Tovelgrid.GetPath(fixed), shown, "NoDirectoryChange keeps the folder")
  Host.Pump(0)
  T.same(events.only("OnFolderChanged"), { { list, "OnFolderChanged", "" } }, "the fall-back is a change of folder")
end)

T.case("a matching arrival closes the open requester and enables the list again", function()
  T.eq(seams.NotReadyDrives(Host.PluginPath(), "C"), 1)
  local list = F.create(T, "", "*.*")
  local c
  for i, row in ipairs(Host.Rows(list)) do
    if row.kind == 2 then c = i - 1 end
  end
  Host.DoubleClick(list, c)
  local requester
  for _, w in ipairs(Host.ThreadWindows()) do
    if w.visible and #Host.Children(w.handle) > 0 and Host.Parent(w.handle) == Host.Page() then requester = w.handle end
  end
  T.truthy(requester, "a requester owned by the page's top-level window")
  T.eq(Host.IsEnabled(Host.ListView(list)), false)
  Host.DeviceChange("arrival", "D")
  T.eq(Host.IsWindow(requester), true, "another drive's arrival leaves it open")
  Host.DeviceChange("arrival", "C")
  Host.Pump(0)
  T.eq(Host.IsWindow(requester), false, "the drive's arrival closes it")
  T.eq(Host.IsEnabled(Host.ListView(list)), true)
  seams.NotReadyDrives(Host.PluginPath(), "")
end)

T.case("a folder whose watch is too slow to open is watched no more; the others go on", function()
  local slow = T.fixture({ ["s.txt"] = 1 }, "slow")
  local quick = T.fixture({ ["q.txt"] = 1 }, "quick")
  seams.SlowWatch(Host.PluginPath(), slow, 3000)
  local start = Host.Clock()
  local slowList = F.create(T, slow, "*.*")
  local quickList = F.create(T, quick, "*.*")
  T.truthy(Host.Clock() - start < 1, "both Creates return at once: " .. (Host.Clock() - start))
  Host.WriteFile(quick .. "new.txt", 1)
  T.truthy(Host.PumpUntil(function() return T.rowOf(quickList, "new.txt") ~= nil end, 3000), "the other list refreshes")
  local said = 0
  for _, line in ipairs(Host.Traces()) do
    if line:find(slow, 1, true) and line:find("watched no more", 1, true) then said = said + 1 end
  end
  T.eq(said, 1, "one trace line names the folder")
  T.eq(T.rowOf(slowList, "s.txt") ~= nil, true, "its list still works")
  seams.SlowWatch(Host.PluginPath(), "", 0)
end)

T.case("asked to remove the drive, a watched folder lets go at once; a refusal watches it again", function()
  local shown = T.fixture({ ["a.txt"] = 1 }, "stick")
  local letter = shown:sub(1, 1)
  T.eq(seams.RemovableDrives(Host.PluginPath(), letter), 3, "drive type and notifications redirected")
  local list = F.create(T, shown, "*.*")
  local registered = seams.Notifications()
  T.eq(#registered, 1, "the watched folder's handle is registered")
  local n = registered[1]
  Host.DeviceChange("queryremove", n.notification, n.handle)
  T.truthy(T.rowOf(list, "a.txt"), "the rows stay")
  Host.WriteFile(shown .. "unseen.txt", 1)
  T.eq(Host.PumpUntil(function() return T.rowOf(list, "unseen.txt") ~= nil end, 1500), false, "no longer watched")
  Host.DeviceChange("queryremovefailed", n.notification, n.handle)
  Host.WriteFile(shown .. "seen.txt", 1)
  T.truthy(Host.PumpUntil(function() return T.rowOf(list, "seen.txt") ~= nil end, 3000), "watched again")
  n = seams.Notifications()[1]
  Host.DeviceChange("queryremove", n.notification, n.handle)
  Host.RemoveTree(shown)
  T.eq(Host.Exists(shown), false, "nothing of the plugin holds the folder: it goes at once")
  Host.DeviceChange("removecomplete", n.notification, n.handle)
  T.eq(Tovelgrid.GetPath(list), "", "the list falls back to the drive list")
  T.eq(#seams.Notifications(), 0, "and its notification is gone")
  seams.RemovableDrives(Host.PluginPath(), "")
end)

T.finish()
