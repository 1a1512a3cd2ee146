-- The Lua side of events: each instance's own thread, errors raised where no callback runs
-- (finalizers, lack of memory), and what is left behind afterwards.
local T = dofile(SCRIPT_DIR .. "/_lib.lua")
local A = dofile(SCRIPT_DIR .. "/_actions.lua")

local folder = T.fixture({["a.txt"] = 1, ["b.txt"] = 1, ["Sub"] = {["inner.txt"] = 1}})

local function address(text)
  return tonumber((text:match("^%a+: (%x+)$") or text:match("^%a+: 0x(%x+)$")), 16)
end

-- Addresses of the threads the registry holds.
local function anchoredThreads()
  local found = {}
  for _, value in pairs(debug.getregistry()) do
    if type(value) == "thread" then found[address(tostring(value))] = true end
  end
  return found
end

local function count(set)
  local n = 0
  for _ in pairs(set) do n = n + 1 end
  return n
end

local function eventThread(object) return Host.GetProp(Host.Container(object), "lua_state") end

-- Enough new objects of every size that freed memory is handed out again.
local function churn()
  local keep = {}
  for i = 1, 300 do keep[i] = {coroutine.create(function() end), string.rep("x", i), {i}} end
  return #keep
end

T.case("each instance runs its events on a thread of its own, anchored while it lives", function()
  local before = anchoredThreads()
  A.instance("Own", folder, nil, {AutoSort = true})
  local thread = eventThread("Own")
  T.truthy(thread ~= 0 and not before[thread], "a new thread")
  T.truthy(anchoredThreads()[thread], "held by the registry")
  Host.Destroy("Own")
  collectgarbage("collect")
  T.eq(count(anchoredThreads()), count(before), "released with the instance")
end)

T.case("Create inside a coroutine: events go on while it is suspended, after it ended and was collected", function()
  local name, events = T.recorder()
  local coroutineAddress
  local co = coroutine.create(function()
    coroutineAddress = address(tostring(coroutine.running()))
    local kept = {"a local of the coroutine"}
    A.instance("InCo", folder, nil, {AutoSort = true})
    Tovelgrid.SetCallback("InCo", name)
    coroutine.yield()
    return kept[1]
  end)
  T.eq(coroutine.resume(co), true)
  Host.Click("InCo", T.rowOf("InCo", "a.txt"))
  T.same(events.only("OnClick"), {{"InCo", "OnClick", folder .. "a.txt"}}, "while suspended")
  T.same({coroutine.resume(co)}, {true, "a local of the coroutine"}, "the coroutine is intact")
  co = nil
  collectgarbage("collect")
  collectgarbage("collect")
  churn()
  events.clear()
  Host.Key("InCo", A.VK_F5)
  Host.DoubleClick("InCo", T.rowOf("InCo", "Sub"))
  T.same(events.only({"OnKey", "OnDoubleClick"}), {{"InCo", "OnKey", "116"}, {"InCo", "OnDoubleClick", folder .. "Sub\\"}},
    "after the coroutine was collected")
  T.eq(Tovelgrid.GetPath("InCo"), folder .. "Sub\\")
  T.truthy(eventThread("InCo") ~= coroutineAddress, "not the coroutine's thread")
  Host.Destroy("InCo")
end)

T.case("a callback that ends its own instance keeps running on a live thread", function()
  local before = count(anchoredThreads())
  A.instance("Ending", folder, nil, {AutoSort = true})
  local finished = false
  function EndsItself(object, event)
    if event ~= "OnClick" then return end
    Host.Destroy(object)
    -- a collection run from another thread does not see this one on its own stack
    coroutine.wrap(function() collectgarbage("collect"); collectgarbage("collect") end)()
    churn()
    finished = true
    error("still here", 0)
  end
  Tovelgrid.SetCallback("Ending", "EndsItself")
  Host.MessageBoxes()
  Host.Click("Ending", T.rowOf("Ending", "a.txt"))
  T.eq(finished, true)
  local box = Host.MessageBoxes()[1]
  T.eq(box and box.text, "There was an error in 'EndsItself'\r\n\r\nLine still here:still here")
  collectgarbage("collect")
  T.eq(count(anchoredThreads()), before, "the thread is let go once the event returned")
end)

T.case("an instance replaced from its own callback lets go of its thread afterwards", function()
  local before = count(anchoredThreads())
  A.instance("Again", folder, nil, {AutoSort = true})
  local name, events = T.recorder()
  function Replaces(object, event)
    if event ~= "OnClick" then return end
    Tovelgrid.Create(object, folder .. "Sub\\")
    Tovelgrid.SetCallback(object, name)
    coroutine.wrap(function() collectgarbage("collect"); collectgarbage("collect") end)()
    churn()
  end
  Tovelgrid.SetCallback("Again", "Replaces")
  Host.Click("Again", T.rowOf("Again", "a.txt"))
  collectgarbage("collect")
  T.eq(count(anchoredThreads()), before + 1, "only the new instance's thread")
  Host.Click("Again", T.rowOf("Again", "inner.txt"))
  T.same(events.only("OnClick"), {{"Again", "OnClick", folder .. "Sub\\inner.txt"}})
  Host.Destroy("Again")
end)

T.case("finalizers that raise during events never leave the window procedure", function()
  local long = string.rep("n", 150) .. ".txt"
  local path = T.fixture({[long] = 1})
  A.instance("Gc", path)
  local row = T.rowOf("Gc", long)
  long = nil   -- the event's argument is a new string each time
  local armed, raised = false, 0
  local proxy = newproxy(true)
  getmetatable(proxy).__gc = function()
    if armed then raised = raised + 1; error("raised by a finalizer", 0) end
  end
  -- Each event leaves an object whose finalizer raises, garbage once the click returned. With
  -- the collector set as below, the next allocation check runs a whole cycle: the next event's,
  -- before its callback runs.
  local pending
  local delivered = 0
  function LeavesGarbage()
    armed = false
    delivered = delivered + 1
    collectgarbage("step", 0)   -- also undoes the pause that a raising finalizer leaves behind
    pending = newproxy(proxy)
  end
  Tovelgrid.SetCallback("Gc", "LeavesGarbage")
  collectgarbage("setpause", 0)
  collectgarbage("setstepmul", 1000000)
  local escaped = {}
  for _ = 1, 40 do
    pending, armed = nil, true
    local ok, err = pcall(Host.Click, "Gc", row)
    if not ok then escaped[#escaped + 1] = err end
  end
  armed = false
  collectgarbage("setpause", 200)
  collectgarbage("setstepmul", 200)
  collectgarbage("collect")
  T.same(escaped, {}, "no error reached the code that clicked")
  T.truthy(raised > 10 and delivered > 10, "finalizers raised and events were delivered: " .. raised .. ", " .. delivered)
  T.same(Host.MessageBoxes(), {}, "no box: no callback failed")
  local name, events = T.recorder()
  Tovelgrid.SetCallback("Gc", name)
  Host.Click("Gc", row)
  T.same(events.only("OnClick"), {{"Gc", "OnClick", path .. string.rep("n", 150) .. ".txt"}}, "later events as usual")
  Host.Destroy("Gc")
end)

-- Create and a burst of events with the n-th allocation refused, for every n until the run
-- needs no more than n - 1: never a crash, a Lua error or the failure result, nothing left.
-- Create runs on the main thread, or in a coroutine that stays suspended during the events.
T.case("every allocation of a Create and its events may fail", function()
  local target = folder .. "a.txt"
  A.instance("Short", folder, nil, {AutoSort = true})
  local fileRow, subRow = T.rowOf("Short", "a.txt"), T.rowOf("Short", "Sub")
  Host.Destroy("Short")
  local delivered = 0
  function Quiet() delivered = delivered + 1 end
  local function create(where)
    if where == "main" then return Tovelgrid.Create("Short", folder, nil, {AutoSort = true}) end
    local co = coroutine.create(function() coroutine.yield(Tovelgrid.Create("Short", folder, nil, {AutoSort = true})) end)
    local ok, created = coroutine.resume(co)
    if not ok then error(created, 0) end
    return created
  end
  local function run(where)
    if not create(where) then return false end
    Tovelgrid.SetCallback("Short", "Quiet")
    Tovelgrid.SetDropFiles("Short", true)
    Host.Click("Short", fileRow)
    Host.Key("Short", A.VK_F5)
    Host.RightClick("Short", fileRow)
    Host.DropFiles("Short", {target})
    Host.DoubleClick("Short", subRow)
    Host.HeaderClick("Short", 1)
    Host.FocusPage()
    return true
  end
  local baseThreads = count(anchoredThreads())
  local baseWindows = #Host.ThreadWindows()
  for _, where in ipairs({"main", "coroutine"}) do
    local outcomes = {error = 0, refused = 0, created = 0}
    local n = 0
    repeat
      n = n + 1
      local listBox = A.listBox("Short")
      local refused, ok, result = Host.FailAllocation(n, run, where)
      local what = where .. ", allocation " .. n
      local container = Host.Children(listBox)[1]
      if not ok then
        outcomes.error = outcomes.error + 1
        T.truthy(type(result) == "string" and result ~= "", what .. ": an error text")
      elseif result then
        outcomes.created = outcomes.created + 1
        -- an error box in the middle of the double-click may keep the folder from opening
        local path = Tovelgrid.GetPath("Short")
        T.truthy(path == folder .. "Sub\\" or (refused and path == folder), what .. ": a whole instance")
        T.truthy(container and Host.GetProp(container.handle, "lua_state") ~= 0, what .. ": wired")
      else
        outcomes.refused = outcomes.refused + 1
        T.eq(A.lastError(), A.CouldNotCreate, what .. ": the failure's code")
        T.eq(container, nil, what .. ": no windows in the list box")
      end
      Host.Destroy("Short")
      T.eq(Tovelgrid.GetPath("Short"), "", what .. ": no instance left")
      T.eq(#Host.ThreadWindows(), baseWindows, what .. ": no top-level window left")
      collectgarbage("collect")
      T.eq(count(anchoredThreads()), baseThreads, what .. ": no thread left in the registry")
    until not refused or n == 5000
    T.truthy(n < 5000, where .. ": the run ends")
    T.truthy(outcomes.error > 0 and outcomes.created > 0, where .. ": failures and successes " .. T.show(outcomes))
    print(string.format("allocation failures, Create on the %s thread: %d runs, outcomes %s", where, n,
      T.show(outcomes)))
  end
  T.truthy(delivered > 0, "events were delivered")
  T.truthy(Host.IsEnabled(Host.Page()), "the page is enabled")
end)

T.case("unloading the module lets go of every instance's thread", function()
  local before = count(anchoredThreads())
  A.instance("Unload1", folder)
  A.instance("Unload2", folder)
  T.eq(count(anchoredThreads()), before + 2)
  Host.FreePlugin()
  collectgarbage("collect")
  T.eq(count(anchoredThreads()), before)
  T.eq(Host.LoadPlugin(), true)
end)

T.finish()
