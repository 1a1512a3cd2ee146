-- Compares what the help page states (a table that check_help_page.sh extracts from it) with the
-- plugin as a script meets it: the Tovelgrid table, the flag keys Create reads, the events a user
-- produces, the display globals, the error messages, the version, the header's sort marks step by
-- step and the error box's text for each error value the page shows; and asks the help exports
-- for the page's folder.
--   hostsim Tovelgrid.lmd _check_help.lua <surface.tsv> <page folder>
local T = dofile(SCRIPT_DIR .. "/_lib.lua")
local surfacePath, pageFolder = arg[1], arg[2]

local page = {function_ = {}, flag = {}, event = {}, constant = {}, error = {}, sortmark = {}, errortext = {}}
for line in io.lines(surfacePath) do
  local fields = {}
  for field in (line .. "\t"):gmatch("(.-)\t") do fields[#fields + 1] = field end
  local kind = table.remove(fields, 1)
  if kind == "version" then page.version = fields[1]
  else table.insert(page[kind == "function" and "function_" or kind], fields) end
end

local function firstColumn(rows)
  local out = {}
  for _, row in ipairs(rows) do out[#out + 1] = row[1] end
  table.sort(out)
  return out
end

local function pack(...) return {n = select("#", ...), ...} end

local function sortedKeys(t, filter)
  local out = {}
  for k, v in pairs(t) do if not filter or filter(k, v) then out[#out + 1] = k end end
  table.sort(out, function(a, b) return tostring(a) < tostring(b) end)
  return out
end

T.case("the version", function()
  T.eq(page.version, Host.PluginTexts().version)
end)

T.case("the functions: names, required arguments, results for an unknown object", function()
  T.same(firstColumn(page.function_), sortedKeys(Tovelgrid), "the page's functions against Tovelgrid's keys")
  -- a well-formed second argument per function, by the name the page gives it
  local samples = {path = "C:\\", pattern = "*.*", mode = 1, ["function name"] = "print", state = true}
  local function render(count, value)
    if count == 0 then return "nothing" end
    if value == "" then return '""' end
    return tostring(value)
  end
  for _, row in ipairs(page.function_) do
    local name, arguments, unknown = row[1], row[2], row[3]
    local required = {}
    for argument in (arguments:match("^[^%[]*") .. ","):gmatch("%s*([^,]-)%s*,") do
      if argument ~= "" then required[#required + 1] = argument end
    end
    local fn = Tovelgrid[name]
    if fn then
      T.raises(function() fn(unpack({"NoSuchHelpObject"}, 1, #required - 1)) end,
        Debug.GetSyntaxErrorString(#required .. " arguments required."), name .. " with too few arguments")
      local call = {"NoSuchHelpObject"}
      for i = 2, #required do call[i] = samples[required[i]] end
      T.eq(#call, #required, name .. ": a sample for each argument of " .. arguments)
      Application.SetLastError(7)
      local results = pack(fn(unpack(call)))
      T.eq(render(results.n, results[1]), unknown, name .. " for an unknown object")
      T.eq(Application.GetLastError(), name == "Create" and 456881 or 456882, name .. ": the error code")
    end
  end
end)

T.case("the flags: the keys Create reads", function()
  Host.AddListBox("HelpFlags", 10, 10, 300, 200)
  local read = {}
  local flags = setmetatable({}, {__index = function(_, key) read[#read + 1] = key end})
  T.eq(Tovelgrid.Create("HelpFlags", "", "*.*", flags), true)
  table.sort(read)
  T.same(firstColumn(page.flag), read)
  Host.Destroy("HelpFlags")
end)

T.case("the display constants", function()
  local globals = {}
  for name, value in pairs(_G) do
    if type(name) == "string" and name:match("^Tovelgrid_") then globals[name] = value end
  end
  local stated = {}
  for _, row in ipairs(page.constant) do stated[row[1]] = tonumber(row[2]) end
  T.same(stated, globals)
end)

T.case("the error codes and texts", function()
  local stated = {}
  for _, row in ipairs(page.error) do stated[tonumber(row[1])] = row[2] end
  T.same(stated, _tblErrorMessages)
end)

T.case("the events: every one a user can cause", function()
  local folder = T.fixture({["a.txt"] = 1, ["b.txt"] = 2, Sub = {}})
  Host.AddListBox("HelpEvents", 10, 10, 400, 250)
  T.eq(Tovelgrid.Create("HelpEvents", folder, "*.*", {AutoSort = true, ReportChanges = true}), true)
  local name, events = T.recorder()
  Tovelgrid.SetCallback("HelpEvents", name)
  Tovelgrid.SetDropFiles("HelpEvents", true)
  local row = T.rowOf("HelpEvents", "a.txt")
  Host.Click("HelpEvents", row)
  Host.RightClick("HelpEvents", row)
  Host.RightDoubleClick("HelpEvents", row)
  Host.Key("HelpEvents", 13)
  Host.HeaderClick("HelpEvents", 1)
  Host.HeaderRightClick("HelpEvents", 0)
  Host.DropFiles("HelpEvents", {folder .. "b.txt"})
  Host.DoubleClick("HelpEvents", T.rowOf("HelpEvents", "a.txt"))
  Host.DoubleClick("HelpEvents", T.rowOf("HelpEvents", "Sub"))
  Host.FocusPage()
  Host.Pump(0)
  local seen = {}
  for _, e in ipairs(events) do seen[e[2]] = true end
  T.same(firstColumn(page.event), sortedKeys(seen))
  Host.Destroy("HelpEvents")
end)

T.case("the sort marks, step by step", function()
  local folder = T.fixture({["a.txt"] = 1, Sub = {}})
  local lists = 0
  local function create(flags)
    lists = lists + 1
    local object = "HelpMarks" .. lists
    Host.AddListBox(object, 10, 10, 500, 250)
    T.eq(Tovelgrid.Create(object, folder, "*.*", flags), true)
    return object
  end
  local captions, object = {}, nil
  for _, row in ipairs(page.sortmark) do
    local step = row[1]
    if step == "Create with AutoSort" then
      object = create({AutoSort = true})
    elseif step == "Create without AutoSort" then
      object = create({})
    else
      local caption = step:match("^a click on (%a+)$")
      T.truthy(caption and object, "a step the check knows: " .. step)
      for i, column in ipairs(Host.Columns(object)) do captions[column.caption] = i - 1 end
      Host.HeaderClick(object, captions[caption])
    end
    local marks = {}
    for column = 0, 3 do marks[#marks + 1] = Host.SortMark(object, column) end
    T.same(marks, {row[2], row[3], row[4], row[5]}, "after: " .. step)
  end
end)

T.case("the error box for each error value", function()
  local folder = T.fixture({["a.txt"] = 1})
  Host.AddListBox("HelpErrors", 10, 10, 400, 250)
  T.eq(Tovelgrid.Create("HelpErrors", folder), true)
  local trim = function(text) return (text:gsub("^%s+", ""):gsub("%s+$", "")) end
  for _, row in ipairs(page.errortext) do
    local value = assert(loadstring("return " .. row[1]))()
    function HelpRaises() error(value, 0) end
    Tovelgrid.SetCallback("HelpErrors", "HelpRaises")
    Host.MessageBoxes()
    Host.Click("HelpErrors", T.rowOf("HelpErrors", "a.txt"))
    local box = Host.MessageBoxes()[1]
    local detail = box and box.text:match("^There was an error in 'HelpRaises'\r\n\r\n(.*)$")
    T.eq(detail and trim(detail), trim(row[2]), row[1])
  end
  Host.Destroy("HelpErrors")
end)

T.case("the help exports find the page", function()
  T.eq(Host.PluginCall("velPlg_ShowHelpForPlugin", pageFolder), 1, "ShowHelpForPlugin")
  T.eq(Host.PluginCall("velPlg_ShowHelpForAction", "Tovelgrid.Create", pageFolder), 1, "ShowHelpForAction")
end)

T.finish()
