-- Tovelgrid.Create: defaults, path and pattern joining, flags, failures, size, a second Create.
local T = dofile(SCRIPT_DIR .. "/_lib.lua")
local A = dofile(SCRIPT_DIR .. "/_actions.lua")

local data = T.fixture({["a.txt"] = 1, ["b.log"] = 2, ["Sub"] = {}})
local parent = T.fixture({["Data"] = {["inner.txt"] = 1}, ["Data1.txt"] = 3, ["other.txt"] = 4})

local function hasRow(object, name) return T.rowOf(object, name) ~= nil end

T.case("only the object name: the drive list", function()
  A.instance("Defaults")
  T.eq(A.lastError(), 0)
  T.eq(Tovelgrid.GetPath("Defaults"), "")
  local drives = 0
  for _, row in ipairs(Host.Rows("Defaults")) do
    if row.kind >= 0 and row.kind <= 31 then drives = drives + 1 end
  end
  T.truthy(drives >= 1, "drive rows")
  Tovelgrid.SetPath("Defaults", data)
  T.same(A.sortedNames("Defaults"), {"..", "Sub", "a.txt", "b.log"}, "default pattern *.*")
end)

T.case("path and pattern are joined without a separator", function()
  for i, case in ipairs({
    {path = data, pattern = "*.txt", folder = data, names = {"..", "Sub", "a.txt"}},
    {path = data, pattern = "", folder = data, names = {"..", "Sub", "a.txt", "b.log"}},
    {path = data, pattern = nil, folder = data, names = {"..", "Sub", "a.txt", "b.log"}},
    {path = data, pattern = 42, folder = data, names = {"..", "Sub"}},   -- a number is a text
    -- without the final backslash the last name becomes part of the pattern
    {path = parent .. "Data", pattern = nil, folder = parent, names = {"..", "Data", "Data1.txt"}},
    {path = parent .. "Data", pattern = "1.txt", folder = parent, names = {"..", "Data", "Data1.txt"}},
  }) do
    local name = "Join" .. i
    A.instance(name, case.path, case.pattern)
    T.eq(Tovelgrid.GetPath(name), case.folder, name .. " folder")
    T.same(A.sortedNames(name), case.names, name .. " rows")
  end
end)

T.case("flags: only the boolean true counts, misspelt keys are ignored", function()
  A.instance("FlagsOff", data, nil, {GridLines = true, FullRowSelect = 1, HeaderDragDrop = "true",
                                     Borderless = true, MultiSelect = false})
  local list = Host.ListView("FlagsOff")
  local style, exStyle = Host.Style(list)
  local listEx = Host.ListExStyle("FlagsOff")
  T.truthy(A.hasBit(listEx, A.LVS_EX_GRIDLINES), "GridLines set")
  T.truthy(not A.hasBit(listEx, A.LVS_EX_FULLROWSELECT), "FullRowSelect = 1 ignored")
  T.truthy(not A.hasBit(listEx, A.LVS_EX_HEADERDRAGDROP), "HeaderDragDrop = 'true' ignored")
  T.truthy(A.hasBit(exStyle, A.WS_EX_CLIENTEDGE), "misspelt Borderless ignored")
  T.truthy(A.hasBit(style, A.LVS_SINGLESEL), "MultiSelect = false: single selection")

  A.instance("FlagsOn", data, nil, {BorderLess = true, MultiSelect = true, NoSort = true,
                                    AlwaysShowSelection = true, FullRowSelect = true, NoFiles = true})
  style, exStyle = Host.Style(Host.ListView("FlagsOn"))
  T.truthy(not A.hasBit(exStyle, A.WS_EX_CLIENTEDGE), "BorderLess")
  T.truthy(not A.hasBit(style, A.LVS_SINGLESEL), "MultiSelect")
  T.truthy(A.hasBit(style, A.LVS_NOSORTHEADER), "NoSort")
  T.truthy(A.hasBit(style, A.LVS_SHOWSELALWAYS), "AlwaysShowSelection")
  T.truthy(A.hasBit(Host.ListExStyle("FlagsOn"), A.LVS_EX_FULLROWSELECT), "FullRowSelect")
  T.same(A.sortedNames("FlagsOn"), {"..", "Sub"}, "NoFiles")

  for i, flags in ipairs({"AutoSort", 7, false}) do   -- not a table: no flags
    local name = "FlagsNotTable" .. i
    A.instance(name, data, nil, flags)
    T.truthy(A.hasBit(Host.Style(Host.ListView(name)), A.LVS_SINGLESEL), name)
  end
end)

T.case("AutoSort shows the first listing sorted by name", function()
  local folder = T.fixture({["c.txt"] = 1, ["a.txt"] = 1, ["B.txt"] = 1, ["d.txt"] = 1})
  A.instance("Sorted", folder, nil, {AutoSort = true})
  T.same(T.names("Sorted"), {"..", "a.txt", "B.txt", "c.txt", "d.txt"})
end)

T.case("unknown objects and other kinds fail with 456881", function()
  Host.AddObject("Label2", 4)
  for _, name in ipairs({"NoSuchObject", "Label2", "defaults"}) do
    T.same({Tovelgrid.Create(name, data)}, {false}, name)
    T.eq(A.lastError(), A.InvalidHostObject, name)
  end
  T.eq(A.countWindows("WindowClass_0"), 0, "temporary window gone")
end)

T.case("an object name of 5000 characters", function()
  local long = string.rep("N", 5000)
  T.same({Tovelgrid.Create(long)}, {false}, "unknown")
  T.eq(A.lastError(), A.InvalidHostObject)
  A.instance(long, data)
  T.eq(Tovelgrid.GetPath(long), data)
  T.eq(Tovelgrid.GetPath(long:sub(2)), "", "a shorter name is another key")
  local name, events = T.recorder()
  Tovelgrid.SetCallback(long, name)
  Host.Click(long, 1)
  T.eq(events[1] and events[1][1], long, "events carry the whole name")
  Host.Destroy(long)
  T.eq(Tovelgrid.GetPath(long), "")
  T.eq(A.lastError(), A.ObjectNotFound)
end)

T.case("success leaves the error messages and the last error alone", function()
  local before = {}
  for k, v in pairs(_tblErrorMessages) do before[k] = v end
  Application.SetLastError(77)
  A.instance("Quiet", data)
  T.eq(A.lastError(), 0, "reset by the call")
  T.same(_tblErrorMessages, before)
  T.eq(A.countWindows("WindowClass_0"), 0, "temporary window gone")
end)

T.case("the list covers the list box's client area", function()
  local handle = A.instance("Cover", data, nil, nil, 300, 180)
  local w, h = Host.ClientSize(handle)
  T.same({Host.WindowRect(Host.Container("Cover"))}, {0, 0, w, h}, "container")
  T.same({Host.WindowRect(Host.ListView("Cover"))}, {0, 0, w, h}, "list")
  T.eq(Host.Parent(Host.ListView("Cover")), Host.Container("Cover"))
  T.eq(#Host.Children(Host.Container("Cover")), 1, "the list is the container's only child")
end)

T.case("an empty list box gets a 0 by 0 list that grows with it", function()
  local handle = A.listBox("Empty", 0, 0)
  local w0, h0 = Host.ClientSize(handle)
  T.eq(Tovelgrid.Create("Empty", data), true)
  T.same({Host.WindowRect(Host.ListView("Empty"))}, {0, 0, w0, h0}, "empty")
  Host.Resize("Empty", 250, 150)
  local w, h = Host.ClientSize(handle)
  T.truthy(w > 0 and h > 0, "grown")
  T.same({Host.WindowRect(Host.ListView("Empty"))}, {0, 0, w, h}, "grown list")
end)

T.case("a second Create replaces the first instance", function()
  local other = T.fixture({["x.txt"] = 1, ["y.log"] = 1})
  local handle = A.listBox("Twice")
  local originalProc = Host.WindowProc(handle)
  T.eq(Tovelgrid.Create("Twice", data), true)
  local firstContainer, firstList = Host.Container("Twice"), Host.ListView("Twice")
  local name, events = T.recorder()
  Tovelgrid.SetCallback("Twice", name)
  local hookedProc = Host.WindowProc(handle)

  T.eq(Tovelgrid.Create("Twice", other, "*.txt", {NoSort = true}), true)
  T.eq(A.lastError(), 0)
  T.truthy(not Host.IsWindow(firstContainer) and not Host.IsWindow(firstList), "first container and list gone")
  T.eq(#Host.Children(handle), 1, "one container in the list box")
  T.eq(Tovelgrid.GetPath("Twice"), other, "the new path")
  T.same(A.sortedNames("Twice"), {"..", "x.txt"}, "the new pattern")
  T.truthy(A.hasBit(Host.Style(Host.ListView("Twice")), A.LVS_NOSORTHEADER), "the new flags")
  T.eq(Host.WindowProc(handle), hookedProc, "resize procedure installed once")
  T.eq(Host.GetProp(handle, "OldHostResizeProc"), originalProc, "still the host's own procedure")
  T.eq(Host.GetProp(handle, "Container"), Host.GetProp(Host.Container("Twice"), "Container"))

  Host.Click("Twice", 1)
  T.eq(#events, 0, "the first instance's callback is gone with it")
  Host.Resize("Twice", 320, 150)   -- would never return if the procedure called itself
  local w, h = Host.ClientSize(handle)
  T.same({Host.WindowRect(Host.ListView("Twice"))}, {0, 0, w, h}, "follows the host")

  Host.Destroy("Twice")
  T.eq(Tovelgrid.GetPath("Twice"), "")
  T.eq(A.lastError(), A.ObjectNotFound, "no record of either instance is left")
end)

T.case("a failed second Create keeps the first instance", function()
  local handle = A.instance("KeepFirst", data)
  local container = Host.Container("KeepFirst")
  local getProperties = ListBox.GetProperties
  ListBox.GetProperties = function() return {WindowHandle = "nonsense"} end
  T.eq(Tovelgrid.Create("KeepFirst", data), false)
  ListBox.GetProperties = getProperties
  T.eq(Host.Container("KeepFirst"), container)
  T.eq(Tovelgrid.GetPath("KeepFirst"), data)
  T.truthy(Host.GetProp(handle, "Explorer") ~= 0)
end)

T.finish()
