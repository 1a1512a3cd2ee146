-- The drive list: by Name through the rows' data values; other columns leave it as it is.
local T = dofile(SCRIPT_DIR .. "/_lib.lua")
local S = dofile(SCRIPT_DIR .. "/_sortlib.lua")

local function ascending(kinds)
  for i = 2, #kinds do
    if kinds[i - 1] >= kinds[i] then return false end
  end
  return true
end

local function reversed(kinds)
  local r = {}
  for i = #kinds, 1, -1 do r[#r + 1] = kinds[i] end
  return r
end

local list = S.create(T, "", "*.*", {})
local filled = S.kinds(list)

T.case("the drive list holds drives and the documents row", function()
  T.truthy(#filled >= 2, "at least one drive and the documents row")
  T.eq(filled[#filled], S.MyDocuments, "documents row last after the fill")
  T.truthy(ascending(filled), "drives in letter order")
end)

T.case("first click on Name: drives A-Z, then the documents row", function()
  Host.HeaderClick(list, 0)
  T.same(S.kinds(list), filled)
end)

T.case("second click on Name: the documents row first, then drives Z-A", function()
  Host.HeaderClick(list, 0)
  T.same(S.kinds(list), reversed(filled))
  T.eq(S.names(list)[1], Host.Rows(list)[1][1])
end)

T.case("Size, Type and Modified leave the drive list's order", function()
  Host.HeaderClick(list, 0)   -- back to ascending
  T.same(S.kinds(list), filled)
  for _, column in ipairs({ 1, 2, 3 }) do
    Host.HeaderClick(list, column)
    T.same(S.kinds(list), filled, "column " .. column)
    Host.HeaderClick(list, column)
    T.same(S.kinds(list), filled, "column " .. column .. " again")
  end
end)

T.case("AutoSort in the drive list sorts by Name ascending", function()
  local sorted = S.create(T, "", "*.*", { AutoSort = true })
  T.same(S.kinds(sorted), filled)
  Host.HeaderClick(sorted, 0)
  T.same(S.kinds(sorted), reversed(filled))
end)

T.finish()
