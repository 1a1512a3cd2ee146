-- Helpers shared by the actions_* and events_* scripts:
--   local A = dofile(SCRIPT_DIR .. "/_actions.lua")
local A = {}

A.InvalidHostObject = 456881
A.ObjectNotFound = 456882
A.CouldNotCreate = 456880

A.WM_DESTROY = 0x0002
A.LB_GETITEMHEIGHT = 0x01A1
A.WS_EX_CLIENTEDGE = 0x200
A.WS_EX_ACCEPTFILES = 0x10
A.LVS_SINGLESEL = 0x4
A.LVS_SHOWSELALWAYS = 0x8
A.LVS_NOSORTHEADER = 0x8000
A.LVS_EX_GRIDLINES = 0x1
A.LVS_EX_HEADERDRAGDROP = 0x10
A.LVS_EX_FULLROWSELECT = 0x20
A.VK_RETURN = 13
A.VK_F5 = 116

local nextY = 10
-- A fresh page list box; each gets its own place so that they do not overlap.
function A.listBox(name, width, height, where)
  local handle = Host.AddListBox(name, 10, nextY % 400, width or 360, height or 200, where)
  nextY = nextY + 30
  return handle
end

-- A list box with a file list in it; fails the case when Create does not answer true.
function A.instance(name, path, pattern, flags, width, height)
  local handle = A.listBox(name, width, height)
  local ok = Tovelgrid.Create(name, path, pattern, flags)
  if ok ~= true then
    error(string.format("Create(%s) gave %s, last error %s", name, tostring(ok), Application.GetLastError()), 2)
  end
  return handle
end

function A.lastError() return Application.GetLastError() end

function A.hasBit(value, bit) return math.floor(value / bit) % 2 == 1 end

-- Number of top-level windows of the thread with the given class.
function A.countWindows(class)
  local n = 0
  for _, w in ipairs(Host.ThreadWindows()) do
    if w.class == class then n = n + 1 end
  end
  return n
end

-- Sorted first-column texts of the list.
function A.sortedNames(object)
  local names = {}
  for i, row in ipairs(Host.Rows(object)) do names[i] = row[1] end
  table.sort(names)
  return names
end

-- The window properties an instance sets, as numbers (0 when absent).
function A.hostProps(handle)
  return {Explorer = Host.GetProp(handle, "Explorer"), Container = Host.GetProp(handle, "Container"),
          OldHostResizeProc = Host.GetProp(handle, "OldHostResizeProc")}
end

return A
