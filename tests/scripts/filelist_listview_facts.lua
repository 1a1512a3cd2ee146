-- Facts of the owner-data list view that the file list relies on, as Wine's comctl32 shows them;
-- the code that relies on each names it. Each case fails if its fact does not hold.
local T = dofile(SCRIPT_DIR .. "/_lib.lua")
local F = dofile(SCRIPT_DIR .. "/_filelist.lua")

local root = T.fixture({ sub = {}, ["a.txt"] = 1, ["b.txt"] = 2, ["c.txt"] = 3 })

local function focusedRow(object)
  for i, row in ipairs(Host.Rows(object)) do
    if row.focused then return i - 1 end
  end
  return nil
end

-- The fill deletes every row and sets the new count; it reports no selection change of its own
-- and relies on the list view dropping selection and focus silently.
T.case("a fill: the list view drops its selection and focus without notices", function()
  local list = F.create(T, root, "*.*", { AutoSort = true, MultiSelect = true })
  Host.Select(list, { 1, 3 }, 3)
  T.same(Host.SelectedRows(list), { 1, 3 }, "selected before the fill")
  Host.PageMessages()
  Tovelgrid.SetPattern(list, "*.*")
  Host.Pump(0)
  T.same(Host.SelectedRows(list), {}, "no row stays selected")
  T.eq(focusedRow(list), nil, "no row keeps the focus")
  T.eq(F.selectionCommands(list), 0, "the list view sent no selection notice")
end)

-- The rows' kinds reach the list view only when it asks for an item's data value.
T.case("an item's data value (LVIF_PARAM) is asked of the parent", function()
  local list = F.create(T, root, "*.*", { AutoSort = true })
  T.same(F.rows(list), { { "..", F.ParentFolder }, { "sub", F.Folder }, { "a.txt", F.File }, { "b.txt", F.File },
    { "c.txt", F.File } })
end)

T.finish()
