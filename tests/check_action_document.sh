#!/usr/bin/env bash
# Reads the action description document out of the built module through hostsim and checks its
# form with xmllint. Usage: check_action_document.sh <Tovelgrid.lmd> <hostsim.exe>
set -uo pipefail
module=${1:?usage: check_action_document.sh <module> <hostsim>}
hostsim=${2:?usage: check_action_document.sh <module> <hostsim>}
here=$(cd "$(dirname "$0")" && pwd)
if [ -z "${WINEPREFIX:-}" ] || [ -z "${DISPLAY:-}" ]; then
    source "$here/../scripts/wineenv.sh"
fi
work=$(mktemp -d)
cleanup() {
    rm -rf "$work"
    if declare -F tovel_wine_cleanup >/dev/null; then tovel_wine_cleanup; fi   # set up by wineenv.sh
}
trap cleanup EXIT
document="$work/document.xml"

if ! wine "$hostsim" "$module" "$here/scripts/_dump_document.lua" "$(winepath -w "$document")" >"$work/out" 2>&1 ||
   [ ! -s "$document" ]; then
    echo "FAIL: could not read the document through hostsim"
    cat "$work/out"
    exit 1
fi

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
xpath() { xmllint --xpath "$1" "$document" 2>/dev/null; }
expect() {   # expect <xpath expression> <value>
    local actual
    actual=$(xpath "$1")
    [ "$actual" = "$2" ] || fail "$1: expected '$2', got '$actual'"
}

if ! xmllint --noout "$document" 2>"$work/lint"; then
    fail "not well-formed XML:"
    cat "$work/lint"
    exit 1
fi

# Tree shape.
expect 'count(/ActionTemplates/*)' 11
expect 'count(/ActionTemplates/Action)' 10
expect 'name(/ActionTemplates/*[11])' Extended
expect 'count(/ActionTemplates/Extended/Action)' 14
expect 'count(/ActionTemplates/Extended/Action[position() > 10]//text()[normalize-space()])' 0
expect 'count(/ActionTemplates/Extended/Action[position() > 10]/*)' 26   # 3 leaves each, then 4, 4, 4, 2 Args
expect 'count(/ActionTemplates/Action/Arguments/Arg)' 18
expect 'count(/ActionTemplates/Extended/Action[position() <= 10]/Arg)' 23

# Line breaks: CR LF only, and nothing after the root's end tag.
bareLf=$(perl -0777 -ne 'print scalar(() = /(?<!\r)\n/g)' "$document")
bareCr=$(perl -0777 -ne 'print scalar(() = /\r(?!\n)/g)' "$document")
[ "$bareLf" = 0 ] || fail "$bareLf bare LF line break(s)"
[ "$bareCr" = 0 ] || fail "$bareCr bare CR(s)"
[ "$(perl -0777 -ne 'print /\r\n<\/ActionTemplates>\z/ ? "yes" : "no"' "$document")" = yes ] ||
    fail "the document does not end with CR LF and </ActionTemplates>"

# Spot checks of exact texts (entities decoded by the parser).
expect 'string(/ActionTemplates/Action[1]/Name)' 'Tovelgrid.Create'
expect 'string(/ActionTemplates/Action[10]/Name)' 'Tovelgrid.GetSelectedItemTable'
expect 'string(/ActionTemplates/Action[1]/Arguments/Arg[1]/EasyMode/Default)' '"ListBox1"'
expect 'string(/ActionTemplates/Action[3]/Arguments/Arg[2]/EasyMode/Default)' '"_SourceFolder.."\\Stagehall\\Docs\\""'
expect 'string(/ActionTemplates/Action[7]/Arguments/Arg[2]/EasyMode/Constraints)' \
    'Tovelgrid_LargeIcon,Tovelgrid_SmallIcon,Tovelgrid_List,Tovelgrid_Report,'
expect 'string(/ActionTemplates/Extended/Action[1]/Arg[1]/Note)' 'The host object <b>MUST</b> be an Ovrin ListBox.'
expect 'count(/ActionTemplates/Extended/Action[1]/Arg[4]/Const)' 15
expect 'string(/ActionTemplates/Extended/Action[1]/Arg[4]/Const[14]/Name)' 'AutoSort'
expect 'string(/ActionTemplates/Extended/Action[8]/Arg[2]/Const[4]/Description)' 'Report mode (columns, default mode)'
expect 'string(/ActionTemplates/Extended/Version4)' 2
expect 'string(/ActionTemplates/Extended/Name)' Tovelgrid
expect 'string(/ActionTemplates/Extended/Author)' 'the Tovelgrid team'

if [ "$failures" -eq 0 ]; then
    echo "action document as expected ($(stat -c %s "$document") bytes)"
    exit 0
fi
exit 1
