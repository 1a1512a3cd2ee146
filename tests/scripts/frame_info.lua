-- The information exports through the text-return protocol, the two number exports and the
-- module's export directory.
local T = dofile(SCRIPT_DIR .. "/_lib.lua")

local texts = {
  {"velPlg_GetPluginName", "Tovelgrid"},
  {"velPlg_GetPluginVersion", "1.0.0.2"},
  {"velPlg_GetLuaVersion", "Lua 5.1"},
  {"velPlg_GetAuthorInfo"},
  {"velPlg_GetPluginActionXML"},
}

T.case("every text export follows the protocol for every size", function()
  for _, entry in ipairs(texts) do
    local export, expected = entry[1], entry[2]
    local result, length, text, untouched = Host.PluginInfo(export, 0)
    T.eq(result, -1, export .. " size 0")
    T.truthy(length > 0, export .. " reports a length")
    T.eq(untouched, true, export .. " size 0 leaves the buffer")
    if expected then T.eq(length, #expected, export .. " length") end

    local r0, s0 = Host.PluginInfo(export, 0, 0)   -- no buffer at all
    T.eq(r0, -1, export .. " null buffer")
    T.eq(s0, length, export .. " null buffer length")

    for _, size in ipairs({-1, -100000, length - 1}) do
      local r, s, _, u = Host.PluginInfo(export, size, length + 1)
      T.eq(r, -1, export .. " size " .. size)
      T.eq(s, length, export .. " size " .. size .. " reports the length")
      T.eq(u, true, export .. " size " .. size .. " leaves the buffer")
    end

    local r, s, exact, u = Host.PluginInfo(export, length)
    T.eq(r, length, export .. " exact size")
    T.eq(s, length, export .. " exact size stays")
    T.eq(#exact, length, export .. " exact text")
    T.eq(u, true, export .. " writes only text and NUL")
    if expected then T.eq(exact, expected, export) end

    local rl, sl, larger, ul = Host.PluginInfo(export, length + 10)
    T.eq(rl, length, export .. " larger size")
    T.eq(sl, length + 10, export .. " larger size stays")
    T.eq(larger, exact, export .. " larger size text")
    T.eq(ul, true, export .. " larger size writes only length + 1 bytes")
  end
end)

T.case("the author text has four lines and no trailing break", function()
  local _, length = Host.PluginInfo("velPlg_GetAuthorInfo", 0)
  local _, _, author = Host.PluginInfo("velPlg_GetAuthorInfo", length)
  local lines = {}
  for line in (author .. "\r\n"):gmatch("(.-)\r\n") do lines[#lines + 1] = line end
  T.eq(#lines, 4, "line count")
  T.eq(lines[1], "Tovelgrid Action Plugin")
  T.truthy(lines[2]:find("the Tovelgrid team", 1, true), "credit line names the team")
  T.truthy(lines[3]:find("^https?://"), "web address")
  T.truthy(lines[4]:find("Copyright", 1, true), "copyright line")
  T.eq(author:find("[^\r]\n") or author:find("\r[^\n]") or author:find("^\n"), nil, "CR LF only")
  T.eq(author:find("[\r\n]$"), nil, "no break after the last line")
end)

T.case("the number exports answer whatever the host passes", function()
  T.eq(Host.PluginCall("velPlg_GetSDKVersion"), 2)
  T.eq(Host.PluginCall("velPlg_GetSDKVersion", "x", "y"), 2)
  T.eq(Host.PluginCall("velPlg_OnProjectBuild"), 1)
  T.eq(Host.PluginCall("velPlg_OnProjectBuild", "project", "build"), 1)
end)

-- The export names as plugin/Tovelgrid.def lists them, sorted.
local function defExports()
  local names, inExports = {}, false
  for line in io.lines(SCRIPT_DIR .. "/../../plugin/Tovelgrid.def") do
    line = line:gsub(";.*", "")
    if line:match("^EXPORTS") then
      inExports = true
    elseif inExports then
      names[#names + 1] = line:match("^%s+([%w_]+)")
    end
  end
  table.sort(names)
  return names
end

T.case("the module exports exactly the twenty names of Tovelgrid.def", function()
  local expected = defExports()
  T.eq(#expected, 20, "names in Tovelgrid.def")
  local names = Host.Exports()
  table.sort(names)
  T.same(names, expected)
end)

T.case("the texts survive an unload and a reload", function()
  T.truthy(Host.FreePlugin(), "unloaded")
  T.truthy(Host.LoadPlugin(), "loaded again")
  local _, length = Host.PluginInfo("velPlg_GetPluginActionXML", 0)
  local result, _, document = Host.PluginInfo("velPlg_GetPluginActionXML", length)
  T.eq(result, length)
  T.eq(document:sub(-18), "</ActionTemplates>")
  T.eq(type(Tovelgrid.GetPath), "function", "registered again")
end)

T.finish()
