-- The frame of every script function: argument checks with host-formatted messages, the
-- last-error code, the not-found results, and the error-text formatting rules.
local T = dofile(SCRIPT_DIR .. "/_lib.lua")

local one = {"Create", "GetPath", "GetSelectedItem", "GetSelectedItemTable", "GetSelectedItemType"}
local two = {"SetPath", "SetPattern", "SetCallback", "SetDisplay", "SetDropFiles"}

-- The error value of a call that must raise (compared whole: no position prefix).
local function raised(fn, ...)
  local ok, err = pcall(fn, ...)
  T.eq(ok, false, "the call raises")
  return err
end

T.case("too few arguments and wrong first arguments", function()
  for _, name in ipairs(one) do
    T.eq(raised(Tovelgrid[name]), "[host] 1 arguments required.", name .. "()")
    T.eq(raised(Tovelgrid[name], nil), "[host] Argument 1 must be a string.", name .. "(nil)")
    T.eq(raised(Tovelgrid[name], {}), "[host] Argument 1 must be a string.", name .. "({})")
  end
  for _, name in ipairs(two) do
    T.eq(raised(Tovelgrid[name]), "[host] 2 arguments required.", name .. "()")
    T.eq(raised(Tovelgrid[name], "ListBox1"), "[host] 2 arguments required.", name .. "(name)")
    T.eq(raised(Tovelgrid[name], true, {}), "[host] Argument 1 must be a string.", name .. "(true, {})")
  end
end)

T.case("second arguments are checked by their kind", function()
  for _, name in ipairs({"SetPath", "SetPattern", "SetCallback"}) do
    T.eq(raised(Tovelgrid[name], "ListBox1", nil), "[host] Argument 2 must be a string.", name)
    T.eq(raised(Tovelgrid[name], "ListBox1", false), "[host] Argument 2 must be a string.", name)
  end
  for _, value in ipairs({1, "true", {}}) do
    T.eq(raised(Tovelgrid.SetDropFiles, "ListBox1", value), "[host] Argument 2 must be a boolean.", tostring(value))
  end
  T.eq(raised(Tovelgrid.SetDropFiles, "ListBox1", nil), "[host] Argument 2 must be a boolean.", "nil")
end)

T.case("well-formed calls without an instance report 456882 and return the not-found result", function()
  local calls = {
    {"GetPath", {"NoSuchObject"}, {""}},
    {"GetSelectedItem", {"NoSuchObject"}, {""}},
    {"GetSelectedItemType", {"NoSuchObject"}, {""}},
    {"GetSelectedItemTable", {"NoSuchObject"}, {n = 1}},
    {"SetPath", {"NoSuchObject", 5}, {}},               -- a number is a string
    {"SetPattern", {"NoSuchObject", "*.txt"}, {}},
    {"SetDisplay", {"NoSuchObject", "x"}, {}},           -- not a number: read as 0, no error
    {"SetDropFiles", {"NoSuchObject", false}, {}},
    {"SetCallback", {"NoSuchObject", "MyCallback"}, {}},
    {"GetPath", {"NoSuchObject", 1, 2, 3}, {""}},        -- extra arguments are ignored
  }
  for _, call in ipairs(calls) do
    local name, args, expected = call[1], call[2], call[3]
    Application.SetLastError(7)
    local results = {n = 0}
    local function keep(...) results = {n = select("#", ...), ...} end
    keep(Tovelgrid[name](unpack(args)))
    T.eq(results.n, expected.n or #expected, name .. " result count")
    for i = 1, #expected do T.eq(results[i], expected[i], name .. " result " .. i) end
    T.eq(Application.GetLastError(), 456882, name .. " error code")
  end
end)

T.case("Create takes a number as the object name and reports 456881", function()
  Application.SetLastError(7)
  T.eq(Tovelgrid.Create(1), false)
  T.eq(Application.GetLastError(), 456881)
end)

T.case("an argument error leaves the last-error code reset", function()
  for _, name in ipairs({"GetPath", "SetDropFiles", "Create"}) do
    Application.SetLastError(99)
    raised(Tovelgrid[name])
    T.eq(Application.GetLastError(), 0, name)
  end
end)

local hostFormatter = Debug.GetSyntaxErrorString
local function withFormatter(formatter, fn)
  Debug.GetSyntaxErrorString = formatter
  local ok, err = pcall(fn)
  Debug.GetSyntaxErrorString = hostFormatter
  if not ok then error(err, 0) end
end

T.case("the formatter gets the built message and its answer is raised up to 1023 characters", function()
  local seen
  withFormatter(function(message) seen = message return "formatted" end, function()
    T.eq(raised(Tovelgrid.SetDropFiles, "ListBox1", 1), "formatted")
    T.eq(seen, "Argument 2 must be a boolean.")
    T.eq(raised(Tovelgrid.SetPath, "ListBox1"), "formatted")
    T.eq(seen, "2 arguments required.")
  end)
  local cases = {
    {string.rep("x", 1023), string.rep("x", 1023)},
    {string.rep("y", 1024), "Formatted error string is too long for buffer."},
    {string.rep("z", 100000), "Formatted error string is too long for buffer."},
  }
  for _, c in ipairs(cases) do
    withFormatter(function() return c[1] end, function()
      T.eq(raised(Tovelgrid.GetPath), c[2], #c[1] .. " characters")
    end)
  end
end)

T.case("odd formatter answers", function()
  withFormatter(function() return nil end, function() T.eq(raised(Tovelgrid.GetPath), "") end)
  withFormatter(function() return 12 end, function() T.eq(raised(Tovelgrid.GetPath), "12") end)
  withFormatter(function() return {} end, function() T.eq(raised(Tovelgrid.GetPath), "") end)
  withFormatter(function() error("formatter broke", 0) end, function()
    T.eq(raised(Tovelgrid.GetPath), "formatter broke")
  end)
end)

T.case("without a formatter the plain message is raised", function()
  for _, missing in ipairs({false, "not a function"}) do
    withFormatter(missing or nil, function()
      T.eq(raised(Tovelgrid.GetPath), "1 arguments required.")
      T.eq(raised(Tovelgrid.SetDropFiles, "a", "b"), "Argument 2 must be a boolean.")
    end)
  end
  T.eq(raised(Tovelgrid.GetPath), "[host] 1 arguments required.", "the host's formatter is back")
end)

T.case("missing last-error services are skipped; a missing table raises", function()
  local reset, set = Application.ResetLastError, Application.SetLastError
  Application.ResetLastError, Application.SetLastError = nil, nil
  local ok, result = pcall(Tovelgrid.GetPath, "NoSuchObject")
  Application.ResetLastError, Application.SetLastError = reset, set
  T.eq(ok, true)
  T.eq(result, "")
  local application = Application
  Application = nil
  ok = pcall(Tovelgrid.GetPath, "NoSuchObject")
  Application = application
  T.eq(ok, false)
end)

T.finish()
