-- Benchmark of the page thread's waits for the monitor while another folder's watch takes 10 s
-- to open (a share that has gone away; the test helper module slows that one opening), run by
-- hostsim from the build folder:  hostsim Tovelgrid.lmd bench/slowwatch.lua [--quick]
-- Prints the Create and SetPath times of a second list, with the slow folder shown and without
-- it (the same work otherwise): the difference is what the page waited for the monitor. The
-- first Create after the slow folder meets its stuck thread and is printed on its own.
local quick = false
for i = 1, #arg do
  if arg[i] == "--quick" then quick = true end
end
local runs = quick and 2 or 5
local SlowMs = 10000

local seams = assert(package.loadlib("testseams.dll", "luaopen_testseams"))()

local created = 0
local function list(folder)
  created = created + 1
  local name = "Slow" .. created
  Host.AddListBox(name, 0, 0, 400, 300)
  assert(Tovelgrid.Create(name, folder, "*.*", {}) == true)
  return name
end

-- The first and the longest later Create, and the longest SetPath, of a list on quick folders,
-- after a list on `slow` was made (ms).
local function longest(slow)
  local a, b = Host.TempDir("quick-a" .. created), Host.TempDir("quick-b" .. created)
  local warm = list(a)   -- the first list of the process pays for the shell's caches
  Host.Destroy(warm)
  local slowList = slow and list(slow)
  local first, create, setPath = 0, 0, 0
  for run = 1, runs do
    local start = Host.Clock()
    local name = list(a)
    if run == 1 then first = Host.Clock() - start else create = math.max(create, Host.Clock() - start) end
    start = Host.Clock()
    Tovelgrid.SetPath(name, b)
    setPath = math.max(setPath, Host.Clock() - start)
    Host.Destroy(name)
    Host.Pump(0)
  end
  if slowList then Host.Destroy(slowList) end
  return first * 1000, create * 1000, setPath * 1000
end

local slow = Host.TempDir("share")
seams.SlowWatch(Host.PluginPath(), slow, SlowMs)
local baseFirst, baseCreate, baseSetPath = longest(nil)
local slowFirst, slowCreate, slowSetPath = longest(slow)
print(string.format("slow watch: a folder whose watch takes %d s to open is shown; %d runs", SlowMs / 1000, runs))
print(string.format("  first Create    %7.1f ms (without the slow folder %7.1f ms)", slowFirst, baseFirst))
print(string.format("  later Creates   %7.1f ms longest (without %7.1f ms)", slowCreate, baseCreate))
print(string.format("  SetPath         %7.1f ms longest (without %7.1f ms)", slowSetPath, baseSetPath))
print(string.format("  page thread's longest wait for the monitor: %.1f ms",
  math.max(slowFirst - baseFirst, slowCreate - baseCreate, slowSetPath - baseSetPath, 0)))
local said = 0
for _, line in ipairs(Host.Traces()) do
  if line:find("watched no more", 1, true) then said = said + 1 end
end
print(string.format("  trace lines for the slow folder: %d", said))
