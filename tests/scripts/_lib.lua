-- Shared helpers for the script tests run by hostsim:
--   local T = dofile(SCRIPT_DIR .. "/_lib.lua")   -- beside this file
--   local T = require("hostsim.test")              -- anywhere: hostsim's built-in copy
-- Cases run in protected mode and are counted; T.finish() raises when any case failed, so one
-- failing case does not hide the others.
local T = {}

local passed, failed = 0, {}
local currentCase

local function show(value, depth)
  depth = depth or 0
  if type(value) == "string" then
    return string.format("%q", value)
  elseif type(value) ~= "table" then
    return tostring(value)
  elseif depth > 3 then
    return "{...}"
  end
  local keys = {}
  for k in pairs(value) do keys[#keys + 1] = k end
  table.sort(keys, function(a, b)
    if type(a) == type(b) and (type(a) == "number" or type(a) == "string") then return a < b end
    return type(a) < type(b)
  end)
  local parts = {}
  for _, k in ipairs(keys) do
    local key = type(k) == "number" and k >= 1 and k <= #value and math.floor(k) == k and "" or
                ("[" .. show(k) .. "]=")
    parts[#parts + 1] = key .. show(value[k], depth + 1)
  end
  return "{" .. table.concat(parts, ", ") .. "}"
end
T.show = show

local function fail(message, level)
  error(message, (level or 1) + 1)
end

local function label(what)
  return what and (what .. ": ") or ""
end

function T.case(name, fn)
  currentCase = name
  local ok, err = xpcall(fn, function(e) return debug.traceback(tostring(e), 2) end)
  currentCase = nil
  if ok then
    passed = passed + 1
  else
    failed[#failed + 1] = name
    io.stderr:write("FAIL ", name, "\n  ", (tostring(err):gsub("\n", "\n  ")), "\n")
  end
  return ok
end

function T.eq(actual, expected, what)
  if actual ~= expected then
    fail(string.format("%sexpected %s, got %s", label(what), show(expected), show(actual)), 2)
  end
end

function T.truthy(value, what)
  if not value then
    fail(string.format("%sexpected a true value, got %s", label(what), show(value)), 2)
  end
end

-- Deep comparison; the message names the first path where the tables differ.
local function difference(a, b, path)
  if type(a) ~= "table" or type(b) ~= "table" then
    if a ~= b then return path, a, b end
    return nil
  end
  for k, v in pairs(a) do
    local p, x, y = difference(v, b[k], path .. "[" .. show(k) .. "]")
    if p then return p, x, y end
  end
  for k, v in pairs(b) do
    if a[k] == nil then return path .. "[" .. show(k) .. "]", nil, v end
  end
  return nil
end

function T.same(actual, expected, what)
  local path, x, y = difference(actual, expected, "")
  if path then
    fail(string.format("%sdiffer at %s: expected %s, got %s\n  expected: %s\n  actual:   %s", label(what),
      path == "" and "(top)" or path, show(y), show(x), show(expected), show(actual)), 2)
  end
end

-- fn must raise a Lua error whose message is exactly expectedMessage (any "file:line: " prefix
-- that error() adds is ignored when the expected text has none).
function T.raises(fn, expectedMessage, what)
  local ok, err = pcall(fn)
  if ok then
    fail(string.format("%sexpected an error %s, but the call succeeded", label(what), show(expectedMessage)), 2)
  end
  if expectedMessage ~= nil then
    local message = tostring(err)
    if message ~= expectedMessage and message:gsub("^[^\n]-:%d+: ", "", 1) ~= expectedMessage then
      fail(string.format("%sexpected the error %s, got %s", label(what), show(expectedMessage), show(message)), 2)
    end
  end
  return err
end

-- Prints the summary; raises when a case failed (hostsim then exits with 1).
function T.finish()
  local total = passed + #failed
  print(string.format("%d of %d cases passed", passed, total))
  if #failed > 0 then
    error(string.format("%d case(s) failed: %s", #failed, table.concat(failed, ", ")), 0)
  end
end

-- Builds a folder tree in a fresh temporary folder and returns its path (trailing backslash).
-- tree: name -> {} (folder with the entries of that table), a number (file of that size), a
-- string (file with that content) or {size=, attrs=, content=} (file; attrs applied last).
-- Folders may carry attributes as { attrs=0x2, ["inner.txt"]=1 }.
local function build(folder, tree)
  local attributes = {}
  for name, entry in pairs(tree) do
    if name ~= "attrs" then
      local path = folder .. name
      if type(entry) == "number" then
        Host.WriteFile(path, entry)
      elseif type(entry) == "string" then
        Host.WriteText(path, entry)
      elseif type(entry) == "table" and (entry.size ~= nil or entry.content ~= nil) then
        if entry.content then Host.WriteText(path, entry.content) else Host.WriteFile(path, entry.size, entry.byte) end
        if entry.attrs then attributes[#attributes + 1] = {path, entry.attrs} end
      elseif type(entry) == "table" then
        Host.MakeDir(path)
        build(path .. "\\", entry)
        if entry.attrs then attributes[#attributes + 1] = {path, entry.attrs} end
      else
        error("T.fixture: bad entry for " .. name .. ": " .. show(entry), 3)
      end
    end
  end
  for _, a in ipairs(attributes) do Host.SetAttributes(a[1], a[2]) end
end

local fixtureCount = 0
function T.fixture(tree, name)
  fixtureCount = fixtureCount + 1
  local base = name or ((arg and arg[0] and arg[0]:match("([^\\/]+)%.lua$") or "fixture") .. "-" .. fixtureCount)
  local folder = Host.TempDir(base)
  build(folder, tree or {})
  return folder
end

-- A global callback that records {object, event, argument} triples.
-- Returns the function's global name and the events array; events.clear() empties it.
local recorderCount = 0
function T.recorder(name)
  recorderCount = recorderCount + 1
  name = name or ("TestRecorder" .. recorderCount)
  local events = {}
  _G[name] = function(object, event, argument)
    events[#events + 1] = {object, event, argument}
  end
  local meta = {__index = {
    clear = function() for i = #events, 1, -1 do events[i] = nil end end,
    -- the events whose name is in the given set (or equals the given string)
    only = function(wanted)
      local set = type(wanted) == "table" and {} or {[wanted] = true}
      if type(wanted) == "table" then for _, w in ipairs(wanted) do set[w] = true end end
      local out = {}
      for _, e in ipairs(events) do if set[e[2]] then out[#out + 1] = e end end
      return out
    end,
  }}
  return name, setmetatable(events, meta)
end

-- The first-column texts of the rows of a list (for quick comparisons).
function T.names(object)
  local out = {}
  for i, row in ipairs(Host.Rows(object)) do out[i] = row[1] end
  return out
end

-- Index (0-based) of the first row whose first cell is text, or nil.
function T.rowOf(object, text)
  for i, row in ipairs(Host.Rows(object)) do
    if row[1] == text then return i - 1 end
  end
  return nil
end

T.case_name = function() return currentCase end

return T
