-- Unloading and loading the module again while file lists are alive: shutdown stops the monitor,
-- hands the host windows their procedures back and leaves nothing that points into the module.
local T = dofile(SCRIPT_DIR .. "/_lib.lua")

T.case("unload with live instances, then load and use again", function()
  local folder = T.fixture({["a.txt"] = 1, Sub = {}})
  local listBox = Host.AddListBox("ListBox1", 10, 10, 300, 200)
  local hostProc = Host.WindowProc(listBox)
  T.eq(Tovelgrid.Create("ListBox1", folder), true, "created")
  T.truthy(Host.WindowProc(listBox) ~= hostProc, "the host window is hooked")
  Host.Pump(0)

  T.truthy(Host.FreePlugin(), "unloaded")
  T.eq(Host.WindowProc(listBox), hostProc, "the host's procedure is back")
  Host.Resize("ListBox1", 320, 220)   -- messages to the host window must not reach the module
  Host.Pump(100)
  T.truthy(Host.IsWindow(listBox), "the host window lives on")

  T.truthy(Host.LoadPlugin(), "loaded again")
  T.eq(Tovelgrid.GetPath("ListBox1"), "", "the old instance is gone")
  T.eq(Application.GetLastError(), 456882)
  Host.AddListBox("ListBox2", 10, 220, 300, 200)
  T.eq(Tovelgrid.Create("ListBox2", folder), true, "a new instance after the reload")
  T.eq(Tovelgrid.GetPath("ListBox2"), folder)
end)

T.case("repeated unload and load keeps the texts", function()
  for _ = 1, 3 do
    T.truthy(Host.FreePlugin())
    T.truthy(Host.LoadPlugin())
  end
  local result, _, name = Host.PluginInfo("velPlg_GetPluginName", 9)
  T.eq(result, 9)
  T.eq(name, "Tovelgrid")
end)

T.case("loading starts nothing; the first export call does", function()
  T.truthy(Host.FreePlugin())
  local heaps = Host.HeapCount()
  T.eq(Host.LoadPlugin(nil, true), true, "loaded, no export called")
  T.eq(Host.HeapCount(), heaps, "the entry point made no heap")
  T.eq(Host.PluginCall("velPlg_GetSDKVersion"), 2, "an information export first")
  T.eq(Host.HeapCount(), heaps + 1, "start-up ran at the first export call")
  T.eq(Host.RegisterActions(), 1)
  local folder = T.fixture({["a.txt"] = 1})
  Host.AddListBox("Late", 10, 10, 300, 200)
  T.eq(Tovelgrid.Create("Late", folder), true, "the module works as after an ordinary load")
  T.eq(Tovelgrid.GetPath("Late"), folder)
end)

-- Runs in a state of its own: a watched list in the list box "InState" that sees a new file.
local watchedList = [[
  local folder, file = ...
  assert(Tovelgrid.Create("InState", folder), "Create")
  local rows = Host.RowCount("InState")
  Host.WriteFile(folder .. file, 1)
  assert(Host.PumpUntil(function() return Host.RowCount("InState") == rows + 1 end, 3000), "refreshed")
]]

T.case("the last registered state's close takes threads and windows down; a new state starts again", function()
  local folder = T.fixture({["a.txt"] = 1})
  local box = Host.AddListBox("InState", 10, 10, 300, 200)
  local own = Host.WindowProc(box)
  T.truthy(Host.FreePlugin())
  T.eq(Host.LoadPlugin(nil, true), true, "this state does not register")
  local ok, err = Host.RunState(watchedList, folder, "b.txt")   -- the platform's one-time set-up too
  T.eq(ok, true, err)
  T.eq(#Host.Children(box), 0, "the state's close dismantled its instance")
  T.eq(Host.WindowProc(box), own, "the list box has its own procedure")
  Host.Handles()
  local before = #Host.Handles()
  ok, err = Host.RunState(watchedList, folder, "c.txt")
  T.eq(ok, true, err)
  Host.Handles()
  T.eq(#Host.Handles(), before, "the monitor's thread and handles went with the state")
  T.eq(Host.RegisterActions(), 1)
end)

T.case("a second state's close ends its own instances only", function()
  local folder = T.fixture({["a.txt"] = 1})
  local mine = Host.AddListBox("Mine", 10, 10, 300, 200)
  T.eq(Tovelgrid.Create("Mine", folder), true)
  local theirs = Host.AddListBox("Theirs", 10, 220, 300, 200)
  local ok, err = Host.RunState([[
    assert(Tovelgrid.Create("Theirs", ...), "Create")
    function OnTheirs() end
    Tovelgrid.SetCallback("Theirs", "OnTheirs")
  ]], folder)
  T.eq(ok, true, err)
  T.eq(#Host.Children(theirs), 0, "the closed state's instance is gone, no event can reach that state")
  T.eq(#Host.Children(mine), 1, "this state's instance stays")
  T.eq(Tovelgrid.GetPath("Mine"), folder)
  Host.Click("Mine", T.rowOf("Mine", "a.txt"))
  Host.Destroy("Mine")
  Host.Destroy("Theirs")
end)

T.finish()
