-- Which comctl32 the plugin's list comes from. The module activates its own version 6 context
-- around the creation, which on Windows picks the version 6 classes in any host. Run with hostsim
-- (version 6 manifest) and hostsim_nomanifest (none, and comctl32 imported, as a plain host does).
local T = dofile(SCRIPT_DIR .. "/_lib.lua")
local A = dofile(SCRIPT_DIR .. "/_actions.lua")

local folder = T.fixture({["a.txt"] = 1})

local function isVersion6(path)
  path = path:lower()
  return path:find("\\winsxs\\", 1, true) ~= nil and path:find("common%-controls_6595b64144ccf1df_6%.") ~= nil
end

T.case("the list view and its header come from the expected comctl32", function()
  A.instance("Themed", folder)
  -- Wine: comctl32 registers its classes when it loads and user32 does not version their names,
  -- so in a host that imports the system's copy the first registration (version 5) serves every
  -- later window, whatever context is active. Windows versions the names by the active context.
  local expected = Host.HasManifest()
  for _, what in ipairs({"list", "header"}) do
    local window = what == "list" and Host.ListView("Themed") or Host.Header("Themed")
    local path = Host.ClassModule(window)
    T.eq(isVersion6(path), expected, what .. " from " .. path .. (expected and "" or " (Wine: version 5 here)"))
  end
  Host.Destroy("Themed")
end)

T.finish()
