-- The header: the sort column shows its direction, and the default columns are wide enough for
-- their texts.
local T = dofile(SCRIPT_DIR .. "/_lib.lua")
local F = dofile(SCRIPT_DIR .. "/_filelist.lua")

local root = T.fixture({ sub = { ["x.txt"] = 1 }, ["a.txt"] = 1, ["b.log"] = 5000 })

local function marks(list)
  local out = {}
  for column = 0, #Host.Columns(list) - 1 do out[#out + 1] = Host.SortMark(list, column) end
  return out
end

T.case("the sort column's header item shows the direction and follows the sort column", function()
  local list = F.create(T, root, "*.*", { AutoSort = true })
  T.same(marks(list), { "up", "", "", "" }, "AutoSort: Name ascending")
  Host.HeaderClick(list, 0)
  T.same(marks(list), { "down", "", "", "" })
  Host.HeaderClick(list, 1)
  T.same(marks(list), { "", "up", "", "" }, "another column: ascending, the old mark cleared")
  Tovelgrid.SetPath(list, root .. "sub\\")
  T.same(marks(list), { "", "up", "", "" }, "navigation keeps it")
  Host.WriteFile(root .. "sub\\y.txt", 1)
  T.truthy(Host.PumpUntil(function() return Host.RowCount(list) == 3 end), "the refresh came")
  T.same(marks(list), { "", "up", "", "" }, "a refresh keeps it")
  T.same(Host.Columns(list)[2].caption, "Size", "the captions stay")
end)

T.case("an unsorted list shows no mark until a header is clicked", function()
  local list = F.create(T, root, "*.*", {})
  T.same(marks(list), { "", "", "", "" })
  Host.HeaderClick(list, 3)
  T.same(marks(list), { "", "", "", "up" })
end)

T.case("the default columns are 100 px at least and no default cell is cut", function()
  local list = F.create(T, root, "*.*", { AutoSort = true })
  local columns = Host.Columns(list)
  for i, column in ipairs(columns) do T.truthy(column.width >= 100, column.caption .. " is " .. column.width) end
  for _, row in ipairs(Host.Rows(list)) do
    for c = 1, 4 do
      T.truthy(Host.TextWidth(list, row[c]) < columns[c].width,
        columns[c].caption .. " holds '" .. row[c] .. "' (" .. Host.TextWidth(list, row[c]) .. " px)")
    end
  end
end)

T.finish()
