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

T.finish()
