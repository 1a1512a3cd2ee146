-- Switching the display mode lays the rows out as the list view does on its own: the same item
-- bounds (width by the widest label, positions after the arrange), selection, focus and top row
-- as a list switched by the list view's own messages (the new view, then an arrange).
local T = dofile(SCRIPT_DIR .. "/_lib.lua")
local F = dofile(SCRIPT_DIR .. "/_filelist.lua")

local LVM_ENSUREVISIBLE, LVM_ARRANGE, LVM_SETVIEW = 0x1013, 0x1016, 0x108E
local modes = {   -- the plugin's mode, the list view's own view number, whether the view is arranged
  { Tovelgrid_LargeIcon, 0, true }, { Tovelgrid_SmallIcon, 2, true }, { Tovelgrid_List, 3, false },
}

-- 150 files of several name lengths; the widest label is an ASCII name in one folder and a name
-- outside the code page in the other, both in the middle of the order.
local function folderWith(widest, wide)
  local tree = {}
  for i = 1, 150 do tree[string.format("%s%03d.txt", ("n"):rep(i % 7 + 1), i)] = 1 end
  local folder = T.fixture(tree)
  if wide then Host.WriteFileW(folder .. widest, 1) else Host.WriteFile(folder .. widest, 1) end
  return folder
end
local folders = {
  { "ASCII", folderWith("mmmmmmmmmmmmmmmmmmmmmmmmmmmm label.txt") },
  { "wide", folderWith("ШШШШШШШШШШШШШШШШШШШШШШШШШШШШШШ.txt", true) },
}

-- A list in the report view with rows 3 and 90 selected, 90 focused, scrolled down.
local function preparedList(folder)
  local list = F.create(T, folder, "*.*", { AutoSort = true, MultiSelect = true })
  Host.Select(list, { 3, 90 }, 90)
  Host.SendMessage(Host.ListView(list), LVM_ENSUREVISIBLE, 120, 0)
  Host.Pump(0)
  return list
end

local function layout(list)
  local bounds = {}
  for row = 0, Host.RowCount(list) - 1 do bounds[#bounds + 1] = { Host.ItemRect(list, row) } end
  local focused
  for i, row in ipairs(Host.Rows(list)) do if row.focused then focused = i - 1 end end
  return { bounds = bounds, selected = Host.SelectedRows(list), focused = focused, top = Host.TopIndex(list) }
end

T.case("each display mode: bounds, selection, focus and top row as the list view's own switch", function()
  for _, folder in ipairs(folders) do
    for _, mode in ipairs(modes) do
      local what = folder[1] .. " labels, mode " .. mode[1]
      local switched = preparedList(folder[2])
      Tovelgrid.SetDisplay(switched, mode[1])
      Host.Pump(0)
      T.eq(Host.DisplayMode(switched), mode[1], what)
      local reference = preparedList(folder[2])
      Host.SendMessage(Host.ListView(reference), LVM_SETVIEW, mode[2], 0)
      if mode[3] then Host.SendMessage(Host.ListView(reference), LVM_ARRANGE, 0, 0) end
      Host.Pump(0)
      T.same(layout(switched), layout(reference), what)
      Host.Destroy(switched)
      Host.Destroy(reference)
    end
  end
end)

T.finish()
