-- The help exports: 1 when the page "<folder>\Tovelgrid.html" exists, 0 otherwise; the action
-- name is never read. A folder of the page's name also counts as present (see the FileSizeOrKind
-- unit test); it is not opened here, since the shell would start a file-manager window that
-- outlives the test and holds its output open.
local T = dofile(SCRIPT_DIR .. "/_lib.lua")

local function both(folder, action)
  return Host.PluginCall("velPlg_ShowHelpForPlugin", folder),
         Host.PluginCall("velPlg_ShowHelpForAction", action or "Tovelgrid.Create", folder)
end

local function withoutSlash(folder) return (folder:gsub("\\$", "")) end

T.case("a present page is handed over, a missing one is not", function()
  local cases = {
    {"page", {["Tovelgrid.html"] = "<html><body>Tovelgrid</body></html>"}, 1},
    {"empty page", {["Tovelgrid.html"] = 0}, 1},
    {"no page", {["Other.html"] = 10}, 0},
    {"page of another name", {["tovelgrid.htm"] = 10}, 0},
  }
  for _, c in ipairs(cases) do
    local folder = withoutSlash(T.fixture(c[2]))
    local plugin, action = both(folder)
    T.eq(plugin, c[3], c[1] .. ": ShowHelpForPlugin")
    T.eq(action, c[3], c[1] .. ": ShowHelpForAction")
  end
end)

T.case("the action argument is not read", function()
  local folder = withoutSlash(T.fixture({["Tovelgrid.html"] = 5}))
  for _, action in ipairs({"", "Tovelgrid.SetPath", "NoSuchAction"}) do
    local _, result = both(folder, action)
    T.eq(result, 1, action)
  end
  T.eq(Host.PluginCall("velPlg_ShowHelpForAction", nil, folder), 1, "null action")
end)

T.case("a folder with a trailing backslash gets a second one", function()
  local folder = T.fixture({["Tovelgrid.html"] = 5})   -- ends with a backslash
  T.eq((both(folder)), 1)
end)

T.case("odd folders give 0 without harm", function()
  T.eq((both("C:\\no-such-folder-for-tovelgrid")), 0, "missing folder")
  T.eq((both("")), 0, "empty folder text")
  T.eq(Host.PluginCall("velPlg_ShowHelpForPlugin"), 0, "null folder")
  T.eq(Host.PluginCall("velPlg_ShowHelpForAction", "x"), 0, "null folder for an action")
  T.eq((both("C:\\" .. string.rep("d", 300))), 0, "folder longer than a path")
end)

T.case("the help path may use the whole 259 characters", function()
  local base = T.fixture({})
  local folder = base .. string.rep("f", 244 - #base)   -- folder .. "\Tovelgrid.html" is 259 long
  Host.MakeDir(folder)
  Host.WriteFile(folder .. "\\Tovelgrid.html", 1)
  T.eq((both(folder)), 1, "259 characters")
  T.eq((both(folder .. "\\")), 0, "260 characters do not fit")
end)

T.finish()
