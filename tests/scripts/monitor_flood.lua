-- Streams of changes in a shown folder: the list refreshes at most about once per pause of
-- 250 ms, the message queue empties between refreshes, so a posted message gets through while
-- the stream lasts, and the list shows the final state once the stream stops.
local T = dofile(SCRIPT_DIR .. "/_lib.lua")
local F = dofile(SCRIPT_DIR .. "/_filelist.lua")

local FolderChangedMessage = 0x3340
local WM_COMMAND, SelectionChanged = 0x111, 0x3000000
local Probe = 0x7531            -- a WM_COMMAND posted to the page
local MinPause = 0.25           -- seconds between two refreshes of a stream, at least
local Wait = 5000

-- Drains the page's messages: the selection changes of the list (a refresh restores the
-- selected row, so each refresh sends the same number) and whether the probe came.
local function drain(list)
  local selections, probe = 0, false
  for _, m in ipairs(Host.PageMessages()) do
    if m.message == WM_COMMAND and m.wParam == SelectionChanged and m.lParam == Host.ListView(list) then
      selections = selections + 1
    elseif m.message == WM_COMMAND and m.wParam == Probe then
      probe = true
    end
  end
  return selections, probe
end

-- Selects row 0 and returns the selection changes that one refresh sends.
local function perRefresh(list)
  Host.Select(list, { 0 }, 0)
  Host.Pump(0)
  drain(list)
  Host.PostMessage(Host.Container(list), FolderChangedMessage, 0, Host.ListView(list))
  Host.Pump(0)
  local selections = drain(list)
  T.truthy(selections > 0, "a refresh restores the selection")
  Host.Pump(MinPause * 1000 + 100)   -- the refresh's pause ends
  return selections
end

-- The list's cells for name against a list made afresh on the same folder.
local function sameAsFresh(list, folder, name)
  local fresh = F.create(T, folder, "*.*")
  local wanted = F.row(fresh, name)
  Host.Destroy(fresh)
  return function()
    local row = F.row(list, name)
    return row ~= nil and row[2] == wanted[2] and row[4] == wanted[4]
  end
end

T.case("a file growing every 20 ms: a bounded number of refreshes, then the final size", function()
  local folder = T.fixture({ ["grow.dat"] = 1, ["a.txt"] = 1, Sub = {} })
  local list = F.create(T, folder, "*.*")
  local one = perRefresh(list)
  local refreshes = 0
  local start = Host.Clock()
  for i = 1, 100 do
    Host.WriteFile(folder .. "grow.dat", 1000 * i)
    Host.Pump(20)
    refreshes = refreshes + drain(list) / one
  end
  local elapsed = Host.Clock() - start
  T.truthy(Host.PumpUntil(sameAsFresh(list, folder, "grow.dat"), Wait), "the final size is shown")
  refreshes = refreshes + drain(list) / one
  T.truthy(refreshes >= 2, "the stream refreshes the list while it lasts: " .. refreshes)
  T.truthy(refreshes <= math.floor(elapsed / MinPause) + 2,
    string.format("%d refreshes for 100 changes in %.1f s", refreshes, elapsed))
  T.eq(F.row(list, "..").selected, true, "the selection is kept")
end)

T.case("files made and deleted without pause by another program: a posted message gets through meanwhile", function()
  local base = Host.TempDir()
  local folder = base .. "Busy\\"
  Host.MakeDir(folder)
  Host.MakeFiles(folder, 2000, "Base", { "txt", "log" })
  local marker = base .. "done.txt"
  local list = F.create(T, folder, "*.*")
  local one = perRefresh(list)
  local churn = folder .. "churn.tmp"
  local batch = base .. "churn.cmd"
  Host.WriteText(batch, table.concat({ "@echo off", "set n=0", ":again", "echo x> " .. churn, "del " .. churn,
    "set /a n+=1", "if %n% lss 1500 goto again", "echo done> " .. marker, "" }, "\r\n"))
  local stream = io.popen("cmd /c " .. batch)
  local start = Host.Clock()
  local refreshes, probeDuring = 0, nil
  T.truthy(Host.PumpUntil(function() refreshes = refreshes + drain(list) / one; return refreshes > 0 end, Wait),
    "the stream reaches the list")
  T.truthy(not Host.Exists(marker), "the stream still runs")
  Host.PostMessage(Host.Page(), WM_COMMAND, Probe, 0)
  Host.PumpUntil(function()
    local selections, probe = drain(list)
    refreshes = refreshes + selections / one
    if probe then probeDuring = not Host.Exists(marker) end
    return probe
  end, 60000)
  T.eq(probeDuring, true, "the probe came while the stream ran")
  T.truthy(Host.PumpUntil(function()
    refreshes = refreshes + drain(list) / one
    return Host.Exists(marker)
  end, 60000), "the stream ends")
  local elapsed = Host.Clock() - start
  stream:close()
  T.eq(Host.Exists(churn), false, "the stream leaves nothing behind")
  T.truthy(Host.PumpUntil(function() return Host.RowCount(list) == 2001 end, Wait), "the final state is shown")
  T.eq(T.rowOf(list, "churn.tmp"), nil)
  refreshes = refreshes + drain(list) / one
  T.truthy(refreshes <= math.floor(elapsed / MinPause) + 2,
    string.format("%d refreshes in %.1f s of changes", refreshes, elapsed))
end)

T.finish()
