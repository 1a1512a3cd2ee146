-- The shell library's requester template and column captions differ by Windows version and
-- language (this platform has neither): the test seams give the plugin a shell library whose
-- template has the elements the requester uses, then one of another shape, and caption strings
-- with a text, an empty one and missing ones.
local T = dofile(SCRIPT_DIR .. "/_lib.lua")
local F = dofile(SCRIPT_DIR .. "/_filelist.lua")

local BM_CLICK = 0xF5
local TextId, CancelId, DriveC = 12291, 2, 2

local seams = assert(package.loadlib((Host.PluginPath():match("^(.*[\\/])") or "") .. "testseams.dll",
                                     "luaopen_testseams"))()
T.eq(seams.NotReadyDrives(Host.PluginPath(), "C"), 1)
T.eq(seams.ShellResources(Host.PluginPath(), "fits"), 2, "before the first list reads the captions")

-- The one open requester: its caption, text and Cancel button.
local function openRequester(list)
  for i, row in ipairs(Host.Rows(list)) do
    if row.kind == DriveC then Host.DoubleClick(list, i - 1) break end
  end
  local found = {}
  for _, w in ipairs(Host.ThreadWindows()) do
    for _, child in ipairs(Host.Children(w.handle)) do
      if child.id == TextId and w.visible then
        found[#found + 1] = { caption = w.text, text = child.text, window = w.handle }
      end
      if child.id == CancelId and #found > 0 then found[#found].cancel = child.handle end
    end
  end
  T.eq(#found, 1, "one requester is open")
  return found[1]
end

T.case("a shell caption with a text is taken; an empty or missing one leaves ours", function()
  local list = F.create(T, "", "*.*")
  local captions = {}
  for _, column in ipairs(Host.Columns(list)) do captions[#captions + 1] = column.caption end
  T.same(captions, { "Seam Name", "Size", "Type", "Modified" }, "8979 (Type) is empty, 8978 (Size) missing")
end)

T.case("the shell's template is used when it has the text, the icon and Cancel", function()
  local list = F.create(T, "", "*.*")
  local requester = openRequester(list)
  T.eq(requester.caption, "Seam requester")
  T.eq(requester.text, "Seam: drive C: is not ready.", "the drive in its text")
  Host.SendMessage(requester.cancel, BM_CLICK, 0, 0)
  T.eq(Host.IsWindow(requester.window), false, "its Cancel closes it")
end)

T.case("a template of another shape is not used: the requester is our own", function()
  seams.ShellResources(Host.PluginPath(), "other")
  local list = F.create(T, "", "*.*")
  local requester = openRequester(list)
  T.eq(requester.caption, "Drive not ready")
  T.truthy(requester.cancel, "with its Cancel button")
  Host.SendMessage(requester.cancel, BM_CLICK, 0, 0)
  T.eq(Host.IsWindow(requester.window), false)
  seams.ShellResources(Host.PluginPath(), "real")
end)

T.finish()
