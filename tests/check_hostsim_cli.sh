#!/usr/bin/env bash
# hostsim as a script author runs it: scripts outside tests/scripts that load the built-in test
# library, message boxes on stderr, --fail-on-callback-error, --help and the options' handling;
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
