#!/usr/bin/env bash
# hostsim as a script author runs it: scripts outside tests/scripts that load the built-in test
# library, message boxes on stderr, --fail-on-callback-error, --strict, --help and the options' handling;
# and docs/hostsim.md naming every Host helper. Usage: check_hostsim_cli.sh <Tovelgrid.lmd> <hostsim.exe>
set -uo pipefail
module=${1:?usage: check_hostsim_cli.sh <module> <hostsim>}
hostsim=${2:?usage: check_hostsim_cli.sh <module> <hostsim>}
source "$(dirname "$0")/_checklib.sh"

# run <name> [options...]: runs $work/<name>.lua; sets status, out and err.
run() {
    local name=$1
    shift
    wine "$hostsim" "$@" "$module" "$work/$name.lua" one two >"$work/$name.out" 2>"$work/$name.err"
    status=$?
    out=$(tr -d '\r' <"$work/$name.out")
    err=$(tr -d '\r' <"$work/$name.err")
}
expect_status() {   # expect_status <what> <expected>
    [ "$status" = "$2" ] || fail "$1: exit code $status, expected $2 (stderr: $err)"
}
expect_line() {   # expect_line <what> <text> <exact line>
    printf '%s\n' "$2" | grep -qxF -- "$3" || fail "$1: no line '$3' in: $2"
}

# A script author's test in a folder of its own: the library comes from hostsim itself.
cat >"$work/raises.lua" <<'EOF'
local T = require("hostsim.test")
local folder = T.fixture({["a.txt"] = 1})
Host.AddListBox("ListBox1", 10, 10, 300, 200)
assert(Tovelgrid.Create("ListBox1", folder, "*.*", {AutoSort = true}))
function OnList(object, event, argument)
  if event == "OnClick" then error("cannot open " .. argument:match("[^\\]+$")) end
end
Tovelgrid.SetCallback("ListBox1", "OnList")
T.case("the arguments reach the script", function() T.same({arg[1], arg[2]}, {"one", "two"}) end)
Host.Click("ListBox1", T.rowOf("ListBox1", "a.txt"))
Dialog.Message("Saved", "line 1\r\nline 2")
T.finish()
EOF
run raises
expect_status "a callback error without the option" 0
expect_line "the callback error box on stderr" "$err" \
    "hostsim: message box \"Rovalith Plugin Error\": There was an error in 'OnList'\n\nLine 6: cannot open a.txt"
expect_line "the host's dialog on stderr" "$err" 'hostsim: dialog "Saved": line 1\nline 2'
expect_line "the library's summary" "$out" "1 of 1 cases passed"
run raises --fail-on-callback-error
expect_status "a callback error with --fail-on-callback-error" 1
expect_line "the reason" "$err" "hostsim: 1 callback error box(es) appeared"

cat >"$work/notfound.lua" <<'EOF'
Host.AddListBox("ListBox1", 10, 10, 300, 200)
assert(Tovelgrid.Create("ListBox1"))
Tovelgrid.SetCallback("ListBox1", "Misspelt")
EOF
run notfound --fail-on-callback-error
expect_status "'callback not found' with the option" 1
expect_line "'callback not found' on stderr" "$err" 'hostsim: message box "Error": callback not found'

cat >"$work/quiet.lua" <<'EOF'
local T = require("hostsim.test")
Host.AddListBox("ListBox1", 10, 10, 300, 200)
assert(Tovelgrid.Create("ListBox1", T.fixture({["a.txt"] = 1})))
local name, events = T.recorder()
Tovelgrid.SetCallback("ListBox1", name)
Host.Click("ListBox1", 1)
Host.MessageBox("Note", "a box the script shows itself")
assert(#events.only("OnClick") == 1)
EOF
run quiet --fail-on-callback-error
expect_status "a working callback and another box with the option" 0
expect_line "another box" "$err" 'hostsim: message box "Note": a box the script shows itself'

cat >"$work/raising.lua" <<'EOF'
error("the script itself fails", 0)
EOF
run raising --fail-on-callback-error
expect_status "a raising script" 1

run quiet --no-such-option
expect_status "an unknown option" 2
wine "$hostsim" "$module" >/dev/null 2>&1
status=$?
expect_status "a missing script argument" 2

# --strict: one line per call that is probably a mistake, at the script's line; the calls still do
# what they did. Each row: a call, then the warning after "Tovelgrid." (rows are script lines).
cat >"$work/mistakes.tsv" <<'EOF'
Tovelgrid.Create("ListBox1", folder, {AutoSort = true})	Create argument 3 (Pattern): a table where the pattern goes; probably meant the flags as argument 4: Tovelgrid.Create(object, path, pattern, flags)
Tovelgrid.Create("ListBox1", folder, "*.*", {Autosort = true})	Create argument 4 (Flags): unknown flag "Autosort" is ignored; probably meant AutoSort = true
Tovelgrid.Create("ListBox1", folder, "*.*", {MultiSelect = 1})	Create argument 4 (Flags): flag MultiSelect is a number: only true sets it; probably meant MultiSelect = true
Tovelgrid.Create("ListBox1", folder, "*.*", {"GridLines"})	Create argument 4 (Flags): "GridLines" is a value of the table, not a key: it sets nothing; probably meant {GridLines = true}
Tovelgrid.Create("ListBox1", folder, "*.*", "AutoSort")	Create argument 4 (Flags): a string where the flags table goes: no flag is set; probably meant a table such as {AutoSort = true}
Tovelgrid.Create("ListBox1", "C:\\Windows", "*.*")	Create argument 2 (Path): the path "C:\Windows" does not end with a backslash, so "Windows" becomes part of the pattern (folder "C:\", pattern "Windows*.*"); probably meant "C:\Windows\"
Tovelgrid.Create("ListBox1", folder, "*.txt; *.log")	Create argument 3 (Pattern): the pattern list "*.txt; *.log" has blanks around its patterns, which become part of them; probably meant "*.txt;*.log"
Tovelgrid.SetPattern("ListBox1", "*.txt;;*.log")	SetPattern argument 2 (Pattern): the pattern list "*.txt;;*.log" has an empty pattern, which ends the list; probably meant "*.txt;*.log"
Tovelgrid.SetDisplay("ListBox1", "report")	SetDisplay argument 2 (Mode): the string "report", which gives large icons; probably meant Tovelgrid_Report
Tovelgrid.SetDisplay("ListBox1", Tovelgrid_report)	SetDisplay argument 2 (Mode): nil (a display constant that is not defined?), which gives large icons; probably meant one of Tovelgrid_LargeIcon, Tovelgrid_SmallIcon, Tovelgrid_List, Tovelgrid_Report
Tovelgrid.SetDisplay("ListBox1", 7)	SetDisplay argument 2 (Mode): 7, which is no display constant and gives large icons; probably meant one of Tovelgrid_LargeIcon, Tovelgrid_SmallIcon, Tovelgrid_List, Tovelgrid_Report
Tovelgrid.SetCallback("ListBox1", "OnLst")	SetCallback argument 2 (Function): "OnLst" names no global function (it is nil); probably meant "OnList"
Tovelgrid.SetCallback("ListBox1", "Picker.OnEvnt")	SetCallback argument 2 (Function): "Picker.OnEvnt" names no global function (it is nil); probably meant "Picker.OnEvent"
Tovelgrid.GetPath("Listbox1")	GetPath argument 1 (Object): no host object is named "Listbox1" (error 456882); probably meant "ListBox1"
pcall(Tovelgrid.SetPath, "Other", "C:\\")	SetPath argument 1 (Object): "Other" holds no file list (error 456882); probably meant a call of Tovelgrid.Create("Other", ...) first (a file list ends with its page)
EOF
prologue='local T = require("hostsim.test")
local folder = T.fixture({["a.txt"] = 1})
Host.AddListBox("ListBox1", 10, 10, 300, 200)
Host.AddListBox("Other", 10, 220, 300, 200)
function OnList() end
Picker = {OnEvent = function() end}'
# The same calls written as meant, and calls that only look odd: no warning.
correct='Tovelgrid.Create("ListBox1", folder, "*.txt;*.log", {AutoSort = true, MultiSelect = false, ReportChanges = true})
Tovelgrid.Create("ListBox1", folder .. "*.txt", "", nil)
Tovelgrid.SetPattern("ListBox1", "*.txt;")
Tovelgrid.SetPath("ListBox1", folder .. "a.txt")
Tovelgrid.SetDisplay("ListBox1", Tovelgrid_Report)
Tovelgrid.SetDisplay("ListBox1", "2")
Tovelgrid.SetCallback("ListBox1", "OnList")
Tovelgrid.SetCallback("ListBox1", "Picker.OnEvent")
Tovelgrid.GetSelectedItemTable("ListBox1")
Application.SetLastError(456882)'
offset=$(printf '%s\n' "$prologue" | wc -l)
{ printf '%s\n' "$prologue"; cut -f1 "$work/mistakes.tsv"; } >"$work/strict.lua"
awk -F'\t' -v offset="$offset" '{ printf "%d: Tovelgrid.%s\n", offset + NR, $2 }' "$work/mistakes.tsv" >"$work/expected"
run strict --strict
expect_status "mistakes under --strict" 0
printf '%s\n' "$err" | sed -n 's/^hostsim: strict: .*strict\.lua:\([0-9]*: \)/\1/p' >"$work/warned"
diff "$work/expected" "$work/warned" >"$work/diff" || { fail "--strict warned otherwise:"; cat "$work/diff"; }
expect_line "the count at the end" "$err" "hostsim: $(wc -l <"$work/mistakes.tsv") strict warning(s)"
run strict --fail-on-warning
expect_status "mistakes under --fail-on-warning" 1
run strict
expect_status "mistakes without --strict" 0
printf '%s\n' "$err" | grep -q 'strict' && fail "warnings without --strict: $err"
printf '%s\n' "$prologue" "$correct" >"$work/correct.lua"
run correct --fail-on-warning
expect_status "calls as meant under --fail-on-warning" 0
printf '%s\n' "$err" | grep -q 'strict' && fail "warnings for calls as meant: $err"

# --help: one screen that names every Host helper and every function of the test library.
cat >"$work/names.lua" <<'EOF'
local out = {}
for _, t in ipairs({Host, require("hostsim.test")}) do
  local names = {}
  for k in pairs(t) do names[#names + 1] = k end
  table.sort(names)
  out[#out + 1] = table.concat(names, " ")
end
io.write(table.concat(out, "\n"), "\n")
EOF
run names
expect_status "listing the helpers" 0
host_names=$(printf '%s\n' "$out" | sed -n 1p)
lib_names=$(printf '%s\n' "$out" | sed -n 2p)
[ -n "$host_names" ] && [ -n "$lib_names" ] || fail "no helper names listed: $out"
help=$(wine "$hostsim" --help 2>&1 | tr -d '\r')
status=$?
expect_status "--help" 0
printf '%s\n' "$help" | grep -q '^usage: hostsim \[options\] <plugin.lmd> <script.lua>' || fail "--help: no usage line"
lines=$(printf '%s\n' "$help" | wc -l)
width=$(printf '%s\n' "$help" | wc -L)
[ "$lines" -le 40 ] && [ "$width" -le 100 ] || fail "--help takes $lines lines of up to $width columns"
help_words=" $(printf '%s\n' "$help" | tr ',:' '  ' | tr -s ' \n' '  ') "
for name in $host_names $lib_names; do
    case $help_words in *" $name "*) ;; *) fail "--help does not name $name" ;; esac
done

# docs/hostsim.md describes every Host helper.
doc="$here/../docs/hostsim.md"
for name in $host_names; do
    grep -q "Host\.$name\b" "$doc" || fail "docs/hostsim.md does not describe Host.$name"
done

if [ "$failures" -eq 0 ]; then
    echo "hostsim command line, message boxes and help as expected"
    exit 0
fi
exit 1
