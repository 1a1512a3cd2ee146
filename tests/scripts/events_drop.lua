-- Files dropped on a list: one OnDropFile per name, in the shell's order.
local T = dofile(SCRIPT_DIR .. "/_lib.lua")
local A = dofile(SCRIPT_DIR .. "/_actions.lua")

local folder = T.fixture({["a.txt"] = 1, ["b.txt"] = 1, ["c.txt"] = 1, ["Sub"] = {}})
A.instance("Drop", folder)
Tovelgrid.SetDropFiles("Drop", true)
local name, events = T.recorder()
Tovelgrid.SetCallback("Drop", name)

local function dropped()
  local out = {}
  for _, e in ipairs(events.only("OnDropFile")) do out[#out + 1] = e[3] end
  events.clear()
  return out
end

T.case("three files, then a second drop", function()
  local three = {folder .. "a.txt", folder .. "b.txt", folder .. "c.txt"}
  T.eq(Host.DropFiles("Drop", three), true)
  T.same(dropped(), three)
  T.eq(Host.DropFiles("Drop", {folder .. "b.txt"}), true)
  T.same(dropped(), {folder .. "b.txt"}, "only its own file")
  T.eq(events[1], nil)
end)

T.case("folders and long names come whole", function()
  local long = folder .. string.rep("n", 300) .. ".txt"
  Host.DropFiles("Drop", {folder .. "Sub", long})
  T.same(dropped(), {folder .. "Sub", long})
end)

T.case("a drop with no files reports nothing", function()
  Host.DropFiles("Drop", {})
  T.same(dropped(), {})
end)

T.case("a drop during a hand-out starts with the new drop's first name", function()
  local nested = false
  local record = _G[name]
  _G[name] = function(object, event, argument)
    record(object, event, argument)
    if event == "OnDropFile" and not nested then
      nested = true
      Host.DropFiles(object, {"C:\\new1.txt", "C:\\new2.txt"})
    end
  end
  Host.DropFiles("Drop", {folder .. "a.txt", folder .. "b.txt", folder .. "c.txt"})
  _G[name] = record
  T.same(dropped(), {folder .. "a.txt", "C:\\new1.txt", "C:\\new2.txt"})
  Host.DropFiles("Drop", {folder .. "c.txt"})
  T.same(dropped(), {folder .. "c.txt"}, "the next drop is whole")
end)

T.case("a callback that destroys the list ends the hand-out", function()
  A.instance("DropGone", folder)
  Tovelgrid.SetDropFiles("DropGone", true)
  local seen = {}
  function DropDestroyer(object, event, argument)
    seen[#seen + 1] = argument
    Host.Destroy(object)
  end
  Tovelgrid.SetCallback("DropGone", "DropDestroyer")
  Host.DropFiles("DropGone", {folder .. "a.txt", folder .. "b.txt"})
  T.same(seen, {folder .. "a.txt"})
  T.eq(Tovelgrid.GetPath("DropGone"), "")
  Host.DropFiles("Drop", {folder .. "b.txt", folder .. "c.txt"})
  T.same(dropped(), {folder .. "b.txt", folder .. "c.txt"}, "another list starts afresh")
end)

T.finish()
