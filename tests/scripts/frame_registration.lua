-- Registration into the script's state: the Tovelgrid table, the error messages, the display
-- constants, and registering again.
local T = dofile(SCRIPT_DIR .. "/_lib.lua")

local keys = {"Create", "GetPath", "SetPath", "GetSelectedItem", "GetSelectedItemTable", "GetSelectedItemType",
              "SetPattern", "SetDisplay", "SetCallback", "SetDropFiles"}

local function keysOf(t)
  local out = {}
  for k in pairs(t) do out[#out + 1] = k end
  table.sort(out)
  return out
end

T.case("Tovelgrid holds the ten functions and nothing else", function()
  local expected = {}
  for i, key in ipairs(keys) do
    expected[i] = key
    T.eq(type(Tovelgrid[key]), "function", key)
  end
  table.sort(expected)
  T.same(keysOf(Tovelgrid), expected)
end)

T.case("the error messages and the display constants are in place", function()
  T.eq(_tblErrorMessages[456880], "Could not create Tovelgrid.")
  T.eq(_tblErrorMessages[456881], "Invalid host object.")
  T.eq(_tblErrorMessages[456882], "Tovelgrid object not found.")
  local constants = {Tovelgrid_LargeIcon = 0, Tovelgrid_SmallIcon = 1, Tovelgrid_List = 2, Tovelgrid_Report = 3}
  for name, value in pairs(constants) do
    T.eq(_G[name], value, name)
    T.eq(type(_G[name]), "number", name)
  end
  T.eq(Tovelgrid.Report, nil)
  T.eq(Tovelgrid.Tovelgrid_Report, nil)
end)

T.case("a second registration replaces the table and touches nothing else", function()
  _tblErrorMessages[1234] = "the host's own"
  _tblErrorMessages[456882] = "overwritten"
  local first = Tovelgrid
  first.Extra = true
  Tovelgrid_Report = 99
  T.eq(Host.RegisterActions(), 1)
  T.truthy(Tovelgrid ~= first, "a new table")
  T.eq(Tovelgrid.Extra, nil)
  T.eq(_tblErrorMessages[1234], "the host's own")
  T.eq(_tblErrorMessages[456882], "Tovelgrid object not found.")
  T.eq(Tovelgrid_Report, 3)
  for _, table in ipairs({first, Tovelgrid}) do   -- old and new functions behave alike
    Application.SetLastError(0)
    T.eq(table.GetPath("NoSuchObject"), "")
    T.eq(Application.GetLastError(), 456882)
    T.raises(function() table.SetPath("NoSuchObject") end, "[host] 2 arguments required.")
  end
end)

T.case("without _tblErrorMessages registration stops after the table", function()
  local saved = _tblErrorMessages
  _tblErrorMessages = nil
  Tovelgrid_List = "old"
  local before = Tovelgrid
  local ok = pcall(Host.RegisterActions)
  _tblErrorMessages = saved
  T.eq(ok, false, "the host's call sees the error")
  T.truthy(Tovelgrid ~= before and type(Tovelgrid.Create) == "function", "the new table is in place")
  T.eq(Tovelgrid_List, "old", "constants are not reached")
  T.eq(Host.RegisterActions(), 1)
  T.eq(Tovelgrid_List, 2)
end)

T.finish()
