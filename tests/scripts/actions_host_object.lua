-- Host object resolution through the host's services, as Tovelgrid.Create sees it.
local T = dofile(SCRIPT_DIR .. "/_lib.lua")
local A = dofile(SCRIPT_DIR .. "/_actions.lua")

local original = {
  page = Page.GetObjectType, dialog = DialogEx.GetObjectType, properties = ListBox.GetProperties,
}
local calls
local function restore()
  Page.GetObjectType, DialogEx.GetObjectType, ListBox.GetProperties =
    original.page, original.dialog, original.properties
end
-- Wraps the services so that their calls are counted (and the names they got recorded).
local function counting()
  restore()
  calls = {page = 0, dialog = 0, properties = 0, names = {}}
  Page.GetObjectType = function(name)
    calls.page = calls.page + 1; calls.names[#calls.names + 1] = name
    return original.page(name)
  end
  DialogEx.GetObjectType = function(name) calls.dialog = calls.dialog + 1; return original.dialog(name) end
  ListBox.GetProperties = function(name) calls.properties = calls.properties + 1; return original.properties(name) end
end

-- Create must fail with 456881 and leave the list box as it was.
local function expectInvalid(name, handle, what)
  local procBefore = handle and Host.WindowProc(handle)
  T.eq(Tovelgrid.Create(name), false, what)
  T.eq(A.lastError(), A.InvalidHostObject, what .. ": last error")
  if handle then
    T.same(A.hostProps(handle), {Explorer = 0, Container = 0, OldHostResizeProc = 0}, what .. ": properties")
    T.eq(Host.WindowProc(handle), procBefore, what .. ": procedure")
    T.eq(#Host.Children(handle), 0, what .. ": children")
  end
  T.eq(A.countWindows("WindowClass_0"), 0, what .. ": temporary window")
end

local pageList = A.listBox("PageList")
local dialogList = A.listBox("DialogList", 200, 100, "dialog")
local label = Host.AddObject("Label1", 4)

T.case("the page knows the list box: the dialog is not asked", function()
  counting()
  T.eq(Tovelgrid.Create("PageList"), true)
  T.eq(A.lastError(), 0)
  T.same({calls.page, calls.dialog, calls.properties}, {1, 0, 1})
  T.eq(Host.Parent(Host.Container("PageList")), pageList, "container inside the list box")
end)

T.case("page -1 and dialog 9: the dialog's list box is used", function()
  counting()
  T.eq(Tovelgrid.Create("DialogList"), true)
  T.same({calls.page, calls.dialog, calls.properties}, {1, 1, 1})
  T.eq(Host.Parent(Host.Container("DialogList")), dialogList)
end)

T.case("unknown names and other kinds of objects", function()
  counting()
  expectInvalid("Nobody", nil, "unknown")
  T.same({calls.page, calls.dialog, calls.properties}, {1, 1, 0})
  counting()
  expectInvalid("Label1", label, "page object of type 4")
  T.same({calls.page, calls.dialog, calls.properties}, {1, 0, 0}, "no handle looked up")
end)

T.case("page answers that are not -1 decide without the dialog", function()
  local handle = A.listBox("Answers")
  for _, case in ipairs({
    {answer = nil, what = "nil reads as 0"},
    {answer = "x", what = "non-numeric string"},
    {answer = 4, what = "another kind"},
    {answer = 8.4, what = "8.4 rounds to 8"},
  }) do
    counting()
    Page.GetObjectType = function() calls.page = calls.page + 1; return case.answer end
    expectInvalid("Answers", handle, case.what)
    T.eq(calls.dialog, 0, case.what .. ": dialog asked")
  end
  -- a numeric string counts; the nearest integer decides, halves going to the even neighbour
  for _, case in ipairs({{"9", true}, {9.4, true}, {8.6, true}, {8.5, false}, {9.5, false}}) do
    counting()
    Page.GetObjectType = function() return case[1] end
    T.eq(Tovelgrid.Create("Answers"), case[2], "page answers " .. tostring(case[1]))
  end
  restore()
end)

T.case("missing services", function()
  local handle = A.listBox("NoServices")
  counting()
  Page.GetObjectType = nil
  expectInvalid("DialogList", nil, "no Page.GetObjectType: the dialog is not consulted")
  T.eq(calls.dialog, 0)
  counting()
  Page.GetObjectType = function() return -1 end
  DialogEx.GetObjectType = 17
  expectInvalid("DialogList", nil, "DialogEx.GetObjectType not a function")
  counting()
  ListBox.GetProperties = nil
  expectInvalid("NoServices", handle, "no ListBox.GetProperties")
  restore()
end)

T.case("malformed properties give handle 0", function()
  local handle = A.listBox("Props")
  for _, case in ipairs({
    {value = function() return nil end, what = "nil"},
    {value = function() return {X = 1} end, what = "no WindowHandle"},
    {value = function() return {WindowHandle = "abc"} end, what = "non-numeric handle"},
    {value = function() return 12345 end, what = "a number instead of a table"},
    {value = function() return {WindowHandle = 987654} end, what = "not a window"},
  }) do
    restore()
    ListBox.GetProperties = case.value
    expectInvalid("Props", handle, case.what)
  end
  restore()
  ListBox.GetProperties = function(name) return {WindowHandle = tostring(Host.Window(name))} end
  T.eq(Tovelgrid.Create("Props"), true, "numeric string handle accepted")
  restore()
end)

T.case("a number as object name is looked up as its text", function()
  counting()
  A.listBox("1")
  T.eq(Tovelgrid.Create(1), true)
  T.eq(calls.names[1], "1")
  T.eq(Tovelgrid.GetPath("1"), "")
  restore()
end)

T.case("errors inside the services reach the script; later calls still work", function()
  local handle = A.listBox("Raising")
  Page.GetObjectType = function() error("page broke", 0) end
  T.raises(function() Tovelgrid.Create("Raising") end, "page broke")
  restore()
  ListBox.GetProperties = function() error("properties broke", 0) end
  T.raises(function() Tovelgrid.Create("Raising") end, "properties broke")
  restore()
  local savedPage = Page
  Page = nil
  T.truthy(not pcall(Tovelgrid.Create, "Raising"), "a missing Page table raises")
  Page = savedPage
  T.same(A.hostProps(handle), {Explorer = 0, Container = 0, OldHostResizeProc = 0}, "nothing wired")
  T.eq(select("#", Tovelgrid.Create("Raising")), 1, "one result")
end)

T.case("extra answers of the services do not leak into the result", function()
  A.listBox("Extra")
  Page.GetObjectType = function(name) return original.page(name), "extra", 3 end
  ListBox.GetProperties = function(name) return original.properties(name), "more" end
  for i = 1, 3 do
    local results = {Tovelgrid.Create("Extra")}
    T.same(results, {true}, "call " .. i)
  end
  T.eq(Tovelgrid.GetPath("Extra"), "")
  restore()
end)

T.finish()
