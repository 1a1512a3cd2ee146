-- The list follows the list box's size; the list box gets its own procedure back at the end.
local T = dofile(SCRIPT_DIR .. "/_lib.lua")
local A = dofile(SCRIPT_DIR .. "/_actions.lua")

local folder = T.fixture({["a.txt"] = 1})

local function covers(object, handle, what)
  local w, h = Host.ClientSize(handle)
  T.same({Host.WindowRect(Host.Container(object))}, {0, 0, w, h}, what .. ": container")
  T.same({Host.WindowRect(Host.ListView(object))}, {0, 0, w, h}, what .. ": list")
end

T.case("larger, smaller, 0 by 0 and back", function()
  local handle = A.instance("Size", folder, nil, nil, 300, 200)
  local widths = {}
  for i, column in ipairs(Host.Columns("Size")) do widths[i] = column.width end
  for _, size in ipairs({{500, 350}, {120, 80}, {0, 0}, {300, 200}}) do
    Host.Resize("Size", size[1], size[2])
    covers("Size", handle, size[1] .. "x" .. size[2])
  end
  local now = {}
  for i, column in ipairs(Host.Columns("Size")) do now[i] = column.width end
  T.same(now, widths, "columns keep their widths")
end)

T.case("the host's procedure is back after WM_DESTROY, its properties gone", function()
  local handle = A.listBox("Hooked")
  local own = Host.WindowProc(handle)
  local itemHeight = Host.SendMessage(handle, A.LB_GETITEMHEIGHT, 0, 0)
  T.truthy(itemHeight > 0, "the list box answers for itself")
  T.eq(Tovelgrid.Create("Hooked", folder), true)
  T.truthy(Host.WindowProc(handle) ~= own, "hooked")
  T.eq(Host.GetProp(handle, "OldHostResizeProc"), own)
  T.eq(Host.SendMessage(handle, A.LB_GETITEMHEIGHT, 0, 0), itemHeight, "messages still reach the list box")

  Host.SendMessage(handle, A.WM_DESTROY, 0, 0)
  T.eq(Host.WindowProc(handle), own, "own procedure back")
  T.same(A.hostProps(handle), {Explorer = 0, Container = 0, OldHostResizeProc = 0})
  T.eq(Host.SendMessage(handle, A.LB_GETITEMHEIGHT, 0, 0), 0, "the list box itself handled WM_DESTROY")
  Host.Destroy("Hooked")
end)

T.case("a container closed on its own gives the list box its own procedure back", function()
  local handle = A.listBox("Orphan")
  local own = Host.WindowProc(handle)
  T.eq(Tovelgrid.Create("Orphan", folder), true)
  local container = Host.Container("Orphan")
  Host.SendMessage(container, 0x0010, 0, 0)   -- WM_CLOSE: the default procedure destroys it
  T.eq(Host.IsWindow(container), false)
  T.eq(Host.WindowProc(handle), own)
  T.same(A.hostProps(handle), {Explorer = 0, Container = 0, OldHostResizeProc = 0})
  T.eq(Tovelgrid.GetPath("Orphan"), "")
  T.eq(A.lastError(), A.ObjectNotFound)
  Host.Resize("Orphan", 100, 60)
  T.eq(Tovelgrid.Create("Orphan", folder), true, "a new instance in the same list box")
  covers("Orphan", handle, "new instance")
end)

T.case("destroying the host ends the instance, and only that one", function()
  A.instance("Keep", folder)
  A.instance("Victim", folder)
  local container, list = Host.Container("Victim"), Host.ListView("Victim")
  T.eq(Host.GetProp(container, "lua_state") ~= 0, true)
  Host.Destroy("Victim")
  T.truthy(not Host.IsWindow(container) and not Host.IsWindow(list), "container and list destroyed")
  T.eq(Tovelgrid.GetPath("Victim"), "")
  T.eq(A.lastError(), A.ObjectNotFound)
  T.eq(Tovelgrid.GetPath("Keep"), folder)
  A.instance("Victim", folder)   -- the name can be used again
  T.eq(Tovelgrid.GetPath("Victim"), folder)
end)

T.finish()
