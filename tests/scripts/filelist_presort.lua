-- A fill while a sort is active orders the rows before inserting them; the order must be the
-- one the list view's sort gives for the same rows in their listing order.
local T = dofile(SCRIPT_DIR .. "/_lib.lua")
local F = dofile(SCRIPT_DIR .. "/_filelist.lua")

-- Names that differ in case only, equal sizes, several types, folders among the files.
local root = T.fixture({
  zeta = {}, Alpha = {}, beta = {}, ["Beta.txt"] = 10, ["beta.TXT"] = 10, ["alpha.log"] = 3000,
  ["Gamma.doc"] = 1, ["gamma.dat"] = 2048, ["delta"] = 5, ["Epsilon.txt"] = 1025, ["eta.log"] = 0,
  ["theta.html"] = 70000, ["Iota.HTML"] = 1024, ["kappa.doc"] = 512, ["_under.txt"] = 7, ["9lives.dat"] = 9,
})

-- The order after header clicks on a freshly listed control (the list view's sort) ...
local function clickedOrder(path, column, clicks)
  local list = F.create(T, path, "*.*")
  for _ = 1, clicks do Host.HeaderClick(list, column) end
  return F.rows(list), list
end

-- The list view's sort is stable, so rows with equal keys keep their listing order whether
-- they were sorted once or twice; a fill that sorts in memory must keep it too.
T.case("a fill sorted in memory gives the order of the list view's sort", function()
  local columns = { "Name", "Size", "Type", "Modified" }
  for column = 0, 3 do
    for clicks = 1, 2 do
      local what = columns[column + 1] .. (clicks == 1 and " ascending" or " descending")
      local expected = clickedOrder(root, column, clicks)
      -- the same sort in force, then a fill, which starts from the listing order again
      local _, list = clickedOrder(root, column, clicks)
      Tovelgrid.SetPattern(list, "*.*")
      T.same(F.rows(list), expected, what)
    end
  end
end)

T.case("AutoSort creation gives the order of a click on Name", function()
  T.same(F.rows(F.create(T, root, "*.*", { AutoSort = true })), (clickedOrder(root, 0, 1)), "folder view")
  T.same(F.rows(F.create(T, "", "*.*", { AutoSort = true })), (clickedOrder("", 0, 1)), "drive list")
end)

T.case("a sorted fill with several sub-patterns matches the list view's sort", function()
  local list = F.create(T, root, "*.txt;*.log;*.*")
  Host.HeaderClick(list, 1)
  local expected = F.rows(list)
  local other = F.create(T, root, "*.txt;*.log;*.*")
  Host.HeaderClick(other, 1)
  Tovelgrid.SetPattern(other, "*.txt;*.log;*.*")
  T.same(F.rows(other), expected)
end)

T.finish()
