-- Names whose second bytes are "\" or "|" in a double-byte ANSI code page (932): navigation,
-- SetPath and Create, the selected-item path, dropped files and searches keep them whole. The
-- test command runs this script in code page 932; in a single-byte code page such names have
-- no ANSI spelling and the script checks nothing.
local T = dofile(SCRIPT_DIR .. "/_lib.lua")
local F = dofile(SCRIPT_DIR .. "/_filelist.lua")

-- The names in code page 932: "So-fu-to" (83 5C ...), "to show" (95 5C ...), "Po-i-n-to" (83 7C ...),
-- and "table" (95 5C), a name whose last byte is 0x5C.
local SOFUTO, HYOUJI, POINTO = "\131\92\131\116\131\103", "\149\92\142\166", "\131\124\131\67\131\147\131\103"
local HYOU = "\149\92"
local root = Host.TempDir()
for _, name in ipairs({ "ソフト", "表示", "ポイント", "表" }) do Host.MakeDirW(root .. name .. "\\") end
Host.WriteFileW(root .. "表示\\a.txt", 1)
Host.WriteFileW(root .. "ソフト\\b.txt", 1)

local probe = F.create(T, root, "*.*", { AutoSort = true })
if not F.row(probe, SOFUTO) then
  print("text_double_byte: the ANSI code page is not 932; nothing to check")
  T.finish()
  return
end

T.case("\"..\" from a folder with a 0x5C second byte leads to the folder above", function()
  local list = F.create(T, root .. SOFUTO .. "\\", "*.*", { AutoSort = true })
  T.same(F.names(list), { "..", "b.txt" })
  Host.DoubleClick(list, 0)
  T.eq(Tovelgrid.GetPath(list), root)
end)

T.case("SetPath and Create keep folders with 0x5C and 0x7C second bytes", function()
  local list = F.create(T, root, "*.*")
  for _, case in ipairs({
    { root .. HYOUJI .. "\\a.txt", root .. HYOUJI .. "\\" },
    { root .. POINTO .. "\\", root .. POINTO .. "\\" },
    { root .. SOFUTO .. "\\", root .. SOFUTO .. "\\" },
    { root .. SOFUTO, root },   -- "So-fu-to" without a final backslash is a pattern in root
  }) do
    Tovelgrid.SetPath(list, root)
    Tovelgrid.SetPath(list, case[1])
    T.eq(Tovelgrid.GetPath(list), case[2], "SetPath")
  end
  local created = F.create(T, root .. POINTO .. "\\", "*.*")
  T.eq(Tovelgrid.GetPath(created), root .. POINTO .. "\\", "Create")
end)

T.case("the events' paths and dropped files keep the names whole", function()
  local list = F.create(T, root, "*.*", { AutoSort = true })
  local callback, events = T.recorder()
  Tovelgrid.SetCallback(list, callback)
  Tovelgrid.SetDropFiles(list, true)
  Host.Click(list, T.rowOf(list, SOFUTO))
  Host.Click(list, T.rowOf(list, HYOU))
  T.same(events.only("OnClick"), {
    { list, "OnClick", root .. SOFUTO .. "\\" },
    { list, "OnClick", root .. HYOU .. "\\" },   -- its own backslash, though its last byte is 0x5C
  })
  events.clear()
  T.eq(Host.DropFiles(list, { root .. HYOUJI .. "\\a.txt", root .. SOFUTO }), true)
  T.same(events.only("OnDropFile"), {
    { list, "OnDropFile", root .. HYOUJI .. "\\a.txt" },
    { list, "OnDropFile", root .. SOFUTO },
  })
end)

T.case("searches compare the names as they read", function()
  local list = F.create(T, root, "*.*", { AutoSort = true })
  T.eq(Host.FindItem(list, -1, 0x8, "ポイ"), T.rowOf(list, POINTO))
  T.eq(Host.FindItem(list, -1, 0x2, "表示"), T.rowOf(list, HYOUJI))
end)

T.finish()
