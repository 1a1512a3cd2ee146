-- Tovelgrid.SetCallback, delivery of events to the callback, its error box, and callbacks
-- that do unusual things.
local T = dofile(SCRIPT_DIR .. "/_lib.lua")
local A = dofile(SCRIPT_DIR .. "/_actions.lua")

local folder = T.fixture({["a.txt"] = 1, ["b.txt"] = 1, ["Sub"] = {["inner.txt"] = 1}})
local other = T.fixture({["x.txt"] = 1})
A.instance("CB", folder, nil, {AutoSort = true})
local aRow = T.rowOf("CB", "a.txt")

local function clicks(object)
  Host.MessageBoxes()
  Host.Click(object or "CB", aRow)
end

T.case("unknown object: 456882 and no box", function()
  local name = T.recorder()
  Tovelgrid.SetCallback("Nobody", name)
  T.eq(A.lastError(), A.ObjectNotFound)
  T.same(Host.MessageBoxes(), {})
end)

T.case("a global function gets object, event and argument", function()
  local name, events = T.recorder("GlobalCallback")
  Tovelgrid.SetCallback("CB", name)
  T.eq(A.lastError(), 0)
  clicks()
  T.same(events.only("OnClick"), {{"CB", "OnClick", folder .. "a.txt"}})
end)

T.case("dotted names", function()
  local seen
  Handlers = {OnList = function(...) seen = {...} end}
  function FirstField(...) seen = {"first field", ...} end
  for _, case in ipairs({
    {"Handlers.OnList", {"CB", "OnClick", folder .. "a.txt"}},
    {"Handlers.OnList.Extra", {"CB", "OnClick", folder .. "a.txt"}},   -- only two fields count
    {"FirstField.Anything", {"first field", "CB", "OnClick", folder .. "a.txt"}},
  }) do
    Tovelgrid.SetCallback("CB", case[1])
    T.same(Host.MessageBoxes(), {}, case[1] .. ": accepted")
    seen = nil
    clicks()
    T.same(seen, case[2], case[1])
  end
end)

T.case("names that are no function: 'callback not found', the old callback stays", function()
  local name, events = T.recorder("KeptCallback")
  Tovelgrid.SetCallback("CB", name)
  NotAFunction, ATable = 42, {}
  for _, bad in ipairs({"Missing", "NotAFunction", "ATable"}) do   -- nil, a number, a table
    Host.MessageBoxes()
    Application.SetLastError(3)
    Tovelgrid.SetCallback("CB", bad)
    T.eq(A.lastError(), 0, bad .. ": no error code")
    local boxes = Host.MessageBoxes()
    T.eq(#boxes, 1, bad .. ": one box")
    T.eq(boxes[1] and boxes[1].caption, "Error", bad)
    T.eq(boxes[1] and boxes[1].text, "callback not found", bad)
    T.eq(boxes[1] and boxes[1].pageEnabled, false, bad .. ": page disabled while the box is open")
  end
  T.truthy(Host.IsEnabled(Host.Page()), "page enabled again")
  events.clear()
  clicks()
  T.eq(#events.only("OnClick"), 1, "still delivered to the earlier callback")
end)

T.case("callback names of 5000 characters", function()
  local long = string.rep("C", 5000)
  Host.MessageBoxes()
  Tovelgrid.SetCallback("CB", long)
  T.same(Host.MessageBoxes()[1], {caption = "Error", text = "callback not found", pageEnabled = false, kind = "box"})
  local seen = {}
  _G[long] = function(object, event) seen[#seen + 1] = event end
  LongTable = {[long] = function(object, event) seen[#seen + 1] = "field " .. event end}
  for _, case in ipairs({{long, "OnClick"}, {"LongTable." .. long, "field OnClick"}}) do
    Tovelgrid.SetCallback("CB", case[1])
    T.same(Host.MessageBoxes(), {}, "accepted")
    seen = {}
    clicks()
    T.eq(seen[#seen], case[2], case[2])
  end
  _G[long] = function() error("late", 0) end
  Tovelgrid.SetCallback("CB", long)
  clicks()
  local box = Host.MessageBoxes()[1]
  local expected = "There was an error in '" .. long .. "'\r\n\r\nLine late:late"
  T.eq(box and box.text:sub(1, 4000), expected:sub(1, 4000), "the box names the whole callback")
  _G[long], LongTable = nil, nil
end)

T.case("the name is looked up at every event", function()
  local calls = {}
  function Changing(_, event) if event == "OnClick" then calls[#calls + 1] = "first" end end
  Tovelgrid.SetCallback("CB", "Changing")
  clicks()
  function Changing(_, event) if event == "OnClick" then calls[#calls + 1] = "second" end end
  clicks()
  Changing = nil
  clicks()
  T.same(calls, {"first", "second"})
  T.same(Host.MessageBoxes(), {}, "a deleted function drops events silently")
end)

T.case("a lookup that raises drops the event, and the list still acts on it", function()
  local raising = {__index = function(_, key) error("undeclared '" .. tostring(key) .. "'") end}
  for _, case in ipairs({
    {name = "Vanishing", table = _G},                -- a strict global table
    {name = "Guarded.Handler", table = nil},         -- a strict table of handlers
  }) do
    function Vanishing() end
    Guarded = {Handler = function() end}
    Tovelgrid.SetCallback("CB", case.name)
    Vanishing, Guarded.Handler = nil, nil
    setmetatable(case.table or Guarded, raising)
    Host.MessageBoxes()
    Host.DoubleClick("CB", T.rowOf("CB", "Sub"))
    setmetatable(case.table or Guarded, nil)
    T.same(Host.MessageBoxes(), {}, case.name .. ": no box")
    T.eq(Tovelgrid.GetPath("CB"), folder .. "Sub\\", case.name .. ": the folder opened")
    Tovelgrid.SetPath("CB", folder)
  end
  Guarded = nil
end)

T.case("errors in the callback show the error box", function()
  local function withText(text) return setmetatable({}, {__tostring = function() return text end}) end
  local raising = setmetatable({}, {__tostring = function() error("no text") end})
  for _, case in ipairs({
    {"Page1:4: attempt to call a nil value", "Line 4: attempt to call a nil value"},
    {"boom", "Line boom:boom"},
    {"x:1: bad argument #1 (number expected, got nil)", "Line 1: bad argument #1 (number expected, got nil)"},
    {"On Show, Line 4: oops", " Line 4: oops"},
    -- values that are no text: what Lua's interpreter says of them, or their own __tostring
    {{}, "(error object is a table value)", "a table"},
    {nil, "(error object is a nil value)", "nil"},
    {true, "(error object is a boolean value)", "a boolean"},
    {print, "(error object is a function value)", "a function"},
    {5, "Line 5:5", "a number, a text to Lua"},
    {withText("code 5, try again: later"), "code 5, try again: later", "a table with __tostring, shown whole"},
    {withText(42), "42", "a __tostring that gives a number"},
    {withText({}), "(error object is a table value)", "a __tostring that gives a table"},
    {raising, "(error object is a table value)", "a __tostring that raises"},
  }) do
    case[3] = case[3] or case[1]
    function Failing() error(case[1], 0) end
    Tovelgrid.SetCallback("CB", "Failing")
    clicks()
    local boxes = Host.MessageBoxes()
    local errorBoxes = {}
    for _, box in ipairs(boxes) do
      if box.caption == "Rovalith Plugin Error" then errorBoxes[#errorBoxes + 1] = box end
    end
    T.truthy(#errorBoxes >= 1, case[3] .. ": an error box")
    T.eq(errorBoxes[1] and errorBoxes[1].text, "There was an error in 'Failing'\r\n\r\n" .. case[2], case[3])
    T.eq(errorBoxes[1] and errorBoxes[1].pageEnabled, false, "page disabled while the box is open")
    T.truthy(Host.IsEnabled(Host.Page()), "page enabled again")
  end
  T.truthy(Host.IsEnabled(Host.Dialog()), "other windows of the thread enabled again")
  T.eq(A.lastError(), 0, "the last error is not touched")
end)

T.case("one error box per failing event: the focus the box takes and gives back is no event", function()
  local seen = {}
  function AlwaysFailing(_, event) seen[#seen + 1] = event; error("fails", 0) end
  Tovelgrid.SetCallback("CB", "AlwaysFailing")
  Host.Focus("CB")
  Host.MessageBoxes()
  seen = {}
  Host.Key("CB", 116)
  Host.Pump(20)
  local boxes = Host.MessageBoxes()
  T.eq(#boxes, 1, "one box")
  T.same(seen, {"OnKey"})
  local name, events = T.recorder()
  Tovelgrid.SetCallback("CB", name)
  Host.Focus("CB")
  Host.FocusPage()
  Host.Focus("CB")
  T.same(events.only({"OnSetFocus", "OnKillFocus"}), {{"CB", "OnSetFocus", ""}, {"CB", "OnKillFocus", ""},
    {"CB", "OnSetFocus", ""}}, "focus changes of the user's are still events")
end)

T.case("the 'callback not found' box is no focus event either", function()
  local name, events = T.recorder()
  function Renamer(object, event, argument)
    _G[name](object, event, argument)
    if event == "OnKey" then Tovelgrid.SetCallback(object, "NoSuchCallback") end
  end
  Tovelgrid.SetCallback("CB", "Renamer")
  Host.Focus("CB")
  Host.MessageBoxes()
  events.clear()
  Host.Key("CB", 116)
  Host.Pump(20)
  T.same(Host.MessageBoxes()[1], {caption = "Error", text = "callback not found", pageEnabled = false, kind = "box"})
  T.same(events, {{"CB", "OnKey", "116"}})
end)

T.case("a runtime error names its line", function()
  function Broken() local f = nil; f() end
  Tovelgrid.SetCallback("CB", "Broken")
  clicks()
  local box = Host.MessageBoxes()[1]
  T.truthy(box and box.text:match("^There was an error in 'Broken'\r\n\r\nLine %d+: attempt to call"), box and box.text)
  local name, events = T.recorder()
  Tovelgrid.SetCallback("CB", name)
  clicks()
  T.eq(#events.only("OnClick"), 1, "later events are still delivered")
end)

T.case("Lua's own error texts keep their message", function()
  local line
  function BadFormat() line = debug.getinfo(1, "l").currentline + 1
    return string.format("%d", nil)
  end
  Tovelgrid.SetCallback("CB", "BadFormat")
  clicks()
  local box = Host.MessageBoxes()[1]
  T.eq(box and box.text, "There was an error in 'BadFormat'\r\n\r\nLine " .. tostring(line) ..
    ": bad argument #2 to 'format' (number expected, got nil)")
end)

T.case("a callback may call every Tovelgrid function", function()
  local second, secondEvents = T.recorder()
  local results
  function Everything(object, event)
    if event ~= "OnClick" then return end
    results = {
      path = Tovelgrid.GetPath(object), item = Tovelgrid.GetSelectedItem(object),
      type = Tovelgrid.GetSelectedItemType(object), table = Tovelgrid.GetSelectedItemTable(object),
    }
    Tovelgrid.SetDisplay(object, Tovelgrid_List)
    Tovelgrid.SetDropFiles(object, true)
    Tovelgrid.SetPattern(object, "*.txt")
    Tovelgrid.SetCallback(object, second)
    Tovelgrid.SetPath(object, other)
  end
  Tovelgrid.SetCallback("CB", "Everything")
  clicks()
  T.eq(results.path, folder)
  T.eq(results.item, "a.txt")
  T.eq(results.type, "File")
  T.eq(results.table and results.table.Selected, 1)
  T.eq(Tovelgrid.GetPath("CB"), other)
  T.eq(Host.ViewMode("CB"), 3)
  Tovelgrid.SetDisplay("CB", Tovelgrid_Report)
  Host.Click("CB", T.rowOf("CB", "x.txt"))
  T.same(secondEvents.only("OnClick"), {{"CB", "OnClick", other .. "x.txt"}}, "the new callback")
  Tovelgrid.SetPath("CB", folder)
  Tovelgrid.SetPattern("CB", "*.*")
end)

T.case("SetPath from inside OnDoubleClick", function()
  local seen = {}
  function Redirect(object, event, argument)
    if event == "OnDoubleClick" then
      seen[#seen + 1] = argument
      Tovelgrid.SetPath(object, other)
    end
  end
  Tovelgrid.SetCallback("CB", "Redirect")
  Host.DoubleClick("CB", T.rowOf("CB", "Sub"))
  T.same(seen, {folder .. "Sub\\"})
  T.eq(Tovelgrid.GetPath("CB"), other, "the callback's folder is shown")
  Tovelgrid.SetPath("CB", folder)
end)

T.case("a callback may run message loops and dialogs, and see nested events", function()
  local order = {}
  local depth = 0
  function Looping(object, event)
    if event ~= "OnClick" then return end
    depth = depth + 1
    order[#order + 1] = "enter " .. depth
    if depth == 1 then
      Dialog.Message("Title", "Text", 0, 0)
      Host.MessageBox("Inner", "a box with its own message loop")
      Host.Click(object, aRow)   -- a nested event while the first is being handled
      Host.Pump(20)
    end
    order[#order + 1] = "leave " .. depth
    depth = depth - 1
  end
  Tovelgrid.SetCallback("CB", "Looping")
  clicks()
  T.same(order, {"enter 1", "enter 2", "leave 2", "leave 1"})
  T.eq(Tovelgrid.GetPath("CB"), folder)
end)

T.case("a callback may destroy the host object whose event it handles", function()
  A.instance("Doomed", folder, nil, {AutoSort = true})
  local container, list = Host.Container("Doomed"), Host.ListView("Doomed")
  local calls = 0
  function Destroyer(object, event)
    if event ~= "OnClick" then return end
    calls = calls + 1
    Host.Destroy(object)
    error("after destroying", 0)   -- the box still names this callback
  end
  Tovelgrid.SetCallback("Doomed", "Destroyer")
  Host.Click("CB", aRow)   -- another instance's events are no concern of it
  Host.MessageBoxes()
  Host.Click("Doomed", aRow)
  Host.Pump(20)
  T.eq(calls, 1)
  T.truthy(not Host.IsWindow(container) and not Host.IsWindow(list), "container and list gone")
  local box = Host.MessageBoxes()[1]
  T.eq(box and box.text, "There was an error in 'Destroyer'\r\n\r\nLine after destroying:after destroying")
  T.eq(Tovelgrid.GetPath("Doomed"), "")
  T.eq(A.lastError(), A.ObjectNotFound)
end)

T.case("a callback may replace its own instance with a second Create", function()
  A.instance("Reborn", folder, nil, {AutoSort = true})
  local first = Host.Container("Reborn")
  local name, events = T.recorder()
  function Recreate(object, event)
    if event == "OnClick" then
      Tovelgrid.Create(object, other)
      Tovelgrid.SetCallback(object, name)
    end
  end
  Tovelgrid.SetCallback("Reborn", "Recreate")
  Host.Click("Reborn", aRow)
  Host.Pump(20)
  T.truthy(not Host.IsWindow(first), "the first container is gone")
  T.eq(Tovelgrid.GetPath("Reborn"), other)
  Host.Click("Reborn", T.rowOf("Reborn", "x.txt"))
  T.same(events.only("OnClick"), {{"Reborn", "OnClick", other .. "x.txt"}})
end)

T.case("a callback that renames itself and fails: the box names the one that ran", function()
  function Renaming() Tovelgrid.SetCallback("CB", "Renamed"); error("late", 0) end
  function Renamed() end
  Tovelgrid.SetCallback("CB", "Renaming")
  clicks()
  local box = Host.MessageBoxes()[1]
  T.eq(box and box.text, "There was an error in 'Renaming'\r\n\r\nLine late:late")
end)

T.finish()
