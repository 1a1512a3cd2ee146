-- Unloading the module while instances are alive: the host's windows keep working.
local T = dofile(SCRIPT_DIR .. "/_lib.lua")
local A = dofile(SCRIPT_DIR .. "/_actions.lua")

local folder = T.fixture({["a.txt"] = 1})

T.case("host list boxes get their own procedures back at unload", function()
  local first, second = A.listBox("First"), A.listBox("Second")
  local own = {Host.WindowProc(first), Host.WindowProc(second)}
  T.eq(Tovelgrid.Create("First", folder), true)
  T.eq(Tovelgrid.Create("Second", folder), true)
  T.eq(Tovelgrid.Create("Second", folder), true)   -- a replaced instance too
  local name = T.recorder()
  Tovelgrid.SetCallback("First", name)
  Host.FreePlugin()
  T.same({Host.WindowProc(first), Host.WindowProc(second)}, own, "own procedures back")
  T.same(A.hostProps(first), {Explorer = 0, Container = 0, OldHostResizeProc = 0})
  T.eq(#Host.Children(first), 0, "the instance's windows are gone")
  Host.Resize("First", 200, 90)   -- messages to the list boxes reach no unloaded code
  Host.Resize("Second", 220, 100)
  T.truthy(Host.SendMessage(second, A.LB_GETITEMHEIGHT, 0, 0) > 0, "the list box answers for itself")
  Host.Pump(20)
  T.eq(Host.LoadPlugin(), true)
  T.eq(Tovelgrid.Create("First", folder), true, "a fresh instance after reloading")
  T.eq(Tovelgrid.GetPath("First"), folder)
  Host.Destroy("First")
  T.eq(Host.IsWindow(first), false)
end)

T.case("unloading with the host's own procedure installed on the list box after ours", function()
  local handle = A.listBox("Stacked")
  T.eq(Tovelgrid.Create("Stacked", folder), true)
  T.eq(Host.Subclass(handle), true)
  Host.Resize("Stacked", 210, 110)
  T.same({Host.ClientSize(Host.Container("Stacked"))}, {Host.ClientSize(handle)}, "ours still follows, underneath")
  local sizes = Host.SubclassSizes(handle)
  Host.FreePlugin()
  Host.Resize("Stacked", 230, 120)   -- reaches the unloaded module if its procedure stayed in the chain
  T.eq(#Host.Children(handle), 0, "the instance's windows are gone")
  T.same(A.hostProps(handle), {Explorer = 0, Container = 0, OldHostResizeProc = 0})
  -- Windows leaves the common controls' own procedure under the host's, forwarding to the list box.
  -- Wine 8's RemoveWindowSubclass puts the list box's procedure back over everything, so the host's
  -- procedure hears no more; Wine 10 leaves its procedure under the host's but frees what it forwards
  -- with, so the list box answers nothing (and no WM_SIZE is made). Neither reaches the module.
  local answers = Host.SendMessage(handle, A.LB_GETITEMHEIGHT, 0, 0) > 0
  T.eq(Host.SubclassSizes(handle), sizes, "Wine: the host's procedure hears no more resizes")
  local wine = tonumber((Host.WineVersion() or ""):match("^(%d+)"))
  if not wine or wine < 10 then
    T.truthy(answers, "the list box answers for itself")
  else
    T.truthy(Host.WindowProc(handle) ~= 0 and not answers, "Wine 10: the stub under the host's procedure answers 0")
  end
  T.eq(Host.LoadPlugin(), true)
  Host.Destroy("Stacked")
end)

T.finish()
