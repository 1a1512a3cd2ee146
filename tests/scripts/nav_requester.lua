-- The drive requester. This platform has no drive that answers "not ready", so the test helper
-- module makes drive C answer so to the plugin's free-space query.
local T = dofile(SCRIPT_DIR .. "/_lib.lua")
local F = dofile(SCRIPT_DIR .. "/_filelist.lua")

local BM_CLICK, STM_GETIMAGE, IMAGE_ICON, WM_CLOSE = 0xF5, 0x173, 1, 0x10
local TextId, IconId, CancelId = 12291, 12297, 2
local DriveC = 2

local folder = Host.PluginPath():match("^(.*[\\/])") or ""
local seams = assert(package.loadlib(folder .. "testseams.dll", "luaopen_testseams"))()
T.eq(seams.NotReadyDrives(Host.PluginPath(), "C"), 1, "the plugin's free-space import is redirected")

local function rowOfKind(list, kind)
  for i, row in ipairs(Host.Rows(list)) do
    if row.kind == kind then return i - 1 end
  end
end

-- The open requester dialogs of the thread: { window=, text=, icon=, cancel= }.
local function requesters()
  local out = {}
  for _, w in ipairs(Host.ThreadWindows()) do
    local found = { window = w.handle }
    for _, child in ipairs(Host.Children(w.handle)) do
      if child.id == TextId then found.text = child.text end
      if child.id == IconId then found.icon = child.handle end
      if child.id == CancelId then found.cancel = child.handle end
    end
    if found.text and found.icon and found.cancel and w.visible then out[#out + 1] = found end
  end
  return out
end

local function openDriveC(list)
  Host.DoubleClick(list, rowOfKind(list, DriveC))
  local open = requesters()
  T.eq(#open, 1, "one requester is open")
  return open[1]
end

T.case("a drive that is not ready shows the requester and disables the list", function()
  local list = F.create(T, "", "*.*")
  local requester = openDriveC(list)
  T.truthy(requester.text:find("C:", 1, true), "the drive in the text: " .. requester.text)
  T.eq(requester.text:find("%", 1, true), nil, "no placeholder left")
  T.truthy(Host.SendMessage(requester.icon, STM_GETIMAGE, IMAGE_ICON, 0) ~= 0, "the drive's icon is shown")
  T.eq(Host.IsEnabled(Host.ListView(list)), false, "the list takes no input meanwhile")
  T.eq(Tovelgrid.GetPath(list), "", "the drive list stays")

  Host.SendMessage(requester.cancel, BM_CLICK, 0, 0)
  Host.Pump(0)
  T.eq(Host.IsWindow(requester.window), false, "Cancel closes it")
  T.eq(Host.IsEnabled(Host.ListView(list)), true, "and enables the list")
  T.eq(Tovelgrid.GetPath(list), "", "the drive list is still shown")

  requester = openDriveC(list)
  Host.SendMessage(requester.window, WM_CLOSE, 0, 0)
  Host.Pump(0)
  T.eq(Host.IsWindow(requester.window), false, "the close box closes it too")
  T.eq(Host.IsEnabled(Host.ListView(list)), true)
end)

T.case("with NoDriveRequester the drive's root is listed instead", function()
  local list = F.create(T, "", "*.*", { NoDriveRequester = true })
  Host.DoubleClick(list, rowOfKind(list, DriveC))
  T.eq(#requesters(), 0)
  T.eq(Tovelgrid.GetPath(list), "C:\\")
end)

T.case("a ready drive opens as before", function()
  local list = F.create(T, "", "*.*")
  local z = rowOfKind(list, 25)
  if z then
    Host.DoubleClick(list, z)
    T.eq(Tovelgrid.GetPath(list), "Z:\\")
    T.eq(#requesters(), 0)
  end
end)

T.case("the error mode in force before comes back", function()
  local list = F.create(T, "", "*.*")
  for _, mode in ipairs({ 0x8001, 0 }) do   -- each requester closing costs Wine 2 s without a window manager
    seams.SetErrorMode(mode)
    local requester = openDriveC(list)
    T.eq(seams.ErrorMode(), mode, "with the requester open")
    Host.SendMessage(requester.cancel, BM_CLICK, 0, 0)
    Host.Pump(0)
  end
  local plain = F.create(T, "", "*.*", { NoDriveRequester = true })
  seams.SetErrorMode(0x8000)
  Host.DoubleClick(plain, rowOfKind(plain, DriveC))
  T.eq(seams.ErrorMode(), 0x8000, "after listing the root")
  seams.SetErrorMode(0)
end)

T.case("destroying the host window while the requester is open closes it first", function()
  local list = F.create(T, "", "*.*")
  local requester = openDriveC(list)
  Host.Destroy(list)
  Host.Pump(0)
  T.eq(Host.IsWindow(requester.window), false)
  T.eq(#requesters(), 0)
  local other = F.create(T, "", "*.*")
  requester = openDriveC(other)   -- a new list opens its own
  Host.SendMessage(requester.cancel, BM_CLICK, 0, 0)
  Host.Pump(0)
end)

T.finish()
