-- The plugin's list comes from common controls version 6 whatever the host's own manifest says:
-- the module's manifest binds its comctl32 import to version 6 and its context is active at the
-- creation. Run with hostsim (a version 6 manifest) and hostsim_nomanifest (none).
local T = dofile(SCRIPT_DIR .. "/_lib.lua")
local A = dofile(SCRIPT_DIR .. "/_actions.lua")

local folder = T.fixture({["a.txt"] = 1})

local function isVersion6(path)
  path = path:lower()
  return path:find("\\winsxs\\", 1, true) ~= nil and path:find("common%-controls_6595b64144ccf1df_6%.") ~= nil
end

T.case("the list view and its header come from version 6", function()
  A.instance("Themed", folder)
  for _, what in ipairs({"list", "header"}) do
    local window = what == "list" and Host.ListView("Themed") or Host.Header("Themed")
    local path = Host.ClassModule(window)
    T.truthy(isVersion6(path), what .. " from " .. path .. " (hostsim manifest: " .. tostring(Host.HasManifest()) .. ")")
  end
  Host.Destroy("Themed")
end)

T.finish()
