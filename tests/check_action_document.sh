#!/usr/bin/env bash
# Reads the action description document out of the built module through hostsim and checks its
# form with xmllint. Usage: check_action_document.sh <Tovelgrid.lmd> <hostsim.exe>
set -uo pipefail
module=${1:?usage: check_action_document.sh <module> <hostsim>}
hostsim=${2:?usage: check_action_document.sh <module> <hostsim>}
source "$(dirname "$0")/_checklib.sh"
document="$work/document.xml"

if ! wine "$hostsim" "$module" "$here/scripts/_dump_document.lua" "$(winepath -w "$document")" >"$work/out" 2>&1 ||
   [ ! -s "$document" ]; then
    echo "FAIL: could not read the document through hostsim"
    cat "$work/out"
    exit 1
fi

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
expect 'count(/ActionTemplates/Extended/Action[1]/Arg[4]/Const)' 16
expect 'string(/ActionTemplates/Extended/Action[1]/Arg[4]/Const[14]/Name)' 'AutoSort'
expect 'string(/ActionTemplates/Extended/Action[8]/Arg[2]/Const[4]/Description)' 'Report mode (columns, default mode)'
expect 'string(/ActionTemplates/Extended/Version4)' 2
expect 'string(/ActionTemplates/Extended/Name)' Tovelgrid
expect 'string(/ActionTemplates/Extended/Author)' 'the Tovelgrid team'

# Every one-line text of the entries, field by field (fields joined by "|").
#   main <entry> <Name|Description|ReturnValueType>
#   arg <entry> <arg> <Name|Description|Type|Default|Required|EasyMode Default|DataType|Constraints>
#   note <extended entry> <arg> <Note>          (notes not listed are empty)
#   const <extended entry> <arg> <const> <Name|Value|Description>
fields() {   # fields <element path> <child>... : an XPath that joins the children's texts with "|"
    local base=$1 expression="concat(" separator=""
    shift
    for child in "$@"; do expression+="$separator$base/$child"; separator=",'|',"; done
    printf '%s' "$expression,'')"
}
A=/ActionTemplates/Action X=/ActionTemplates/Extended/Action
notes=0
while IFS=$'\t' read -r kind entry arg rest; do
    case $kind in
    main) expect "$(fields "$A[$entry]" Name Description ReturnValueType)" "$arg${rest:+$'\t'$rest}" ;;
    arg) expect "$(fields "$A[$entry]/Arguments/Arg[$arg]" Name Description Type Default Required \
             EasyMode/Default EasyMode/DataType EasyMode/Constraints)" "$rest" ;;
    note) expect "string($X[$entry]/Arg[$arg]/Note)" "$rest"; notes=$((notes + 1)) ;;
    const) expect "$(fields "$X[$entry]/Arg[$arg]/Const[${rest%%$'\t'*}]" Name Value Description)" "${rest#*$'\t'}" ;;
    esac
done <<'TABLE'
main	1	Tovelgrid.Create|Creates a Tovelgrid object.|boolean
main	2	Tovelgrid.GetPath|Gets the current displayed directory.|string
main	3	Tovelgrid.SetPath|Sets the current displayed directory.|
main	4	Tovelgrid.GetSelectedItem|Gets the name of the currently select file or folder.|string
main	5	Tovelgrid.GetSelectedItemType|Gets the type of the currently select file or folder.|string
main	6	Tovelgrid.SetPattern|Sets the current file pattern.|
main	7	Tovelgrid.SetDisplay|Changes the display mode of the Tovelgrid.|
main	8	Tovelgrid.SetCallback|Sets the objects callback function.|
main	9	Tovelgrid.SetDropFiles|Enable or disable drop files.|
main	10	Tovelgrid.GetSelectedItemTable|Gets a table of the selected items.|table
arg	1	2	Path|The initial displayed directory.|string|""|0|""|string|none
arg	1	3	Pattern|Include one or multiple patterns, like "*.lua;*.txt". |string|"*.*"|0|"*.*"|string|none
arg	1	4	Flags|Flags can be a combination of the following values: |table|nil|0|nil|combo|BorderLess,AlwaysShowSelection,MultiSelect,GridLines,HeaderDragDrop,FullRowSelect,NoFiles,NoFolders,NoParentFolder,NoDirectoryChange,NoDriveRequester,NoSort,NoMyDocuments,AutoSort,ReportChanges,
arg	3	2	Path|The path to the folder to diaplay.|string||1|"_SourceFolder.."\\Stagehall\\Docs\\""|string|none
arg	6	2	Pattern|The file pattern ("*.lua;*.txt").|string||1|"*.*"|string|none
arg	7	2	Mode|The mode to set.|number||1|Tovelgrid_Report|combo|Tovelgrid_LargeIcon,Tovelgrid_SmallIcon,Tovelgrid_List,Tovelgrid_Report,
arg	8	2	Function|The name of the callback function.|string||1|"MyCallback"|string|none
arg	9	2	State|True to enable drop files.|boolean||1|true|boolean|none
note	1	1	The host object <b>MUST</b> be an Ovrin ListBox.
note	1	2	The path must end with a lua backslash '\\'. Including no path will display the root containing the drives.
note	1	3	Including no pattern defaults to '*.*'.
note	2	2	The directory must end with a '\'. Including no directory will display the root containing the drives.
note	2	3	Including no pattern defaults to '*.*'.
note	3	2	The path must end with a lua backslash '\\'
note	6	2	can include one or multiple patterns, like "*.lua;*.txt". 
note	7	2	can include one or multiple patterns, like "*.lua;*.txt". 
const	1	4	1	BorderLess|Boolean|Create object without borders.
const	1	4	2	AlwaysShowSelection|Boolean|The selection is visible, even when the object is not activated.
const	1	4	3	MultiSelect|Boolean|Enable multiple selection of items in the object.
const	1	4	4	GridLines|Boolean|Display separator lines between rows And columns.
const	1	4	5	HeaderDragDrop|Boolean|In report view, the headers can be changed by Drag'n'Drop.
const	1	4	6	FullRowSelect|Boolean|The selection covers the full row instead of the first column.
const	1	4	7	NoFiles|Boolean|No files will be displayed.
const	1	4	8	NoFolders|Boolean|No folders will be displayed.
const	1	4	9	NoParentFolder|Boolean|There will be no [..] link To the parent folder.
const	1	4	10	NoDirectoryChange|Boolean|The directory cannot be changed by the user.
const	1	4	11	NoDriveRequester|Boolean|There will be no 'please insert disk into drive X' displayed.
const	1	4	12	NoSort|Boolean|The user cannot sort the content by clicking on a column header.
const	1	4	13	NoMyDocuments|Boolean|The 'My Documents' Folder will Not be displayed.
const	1	4	14	AutoSort|Boolean|The content will be sorted automatically by name.
const	1	4	15	ReportChanges|Boolean|The callback also gets OnSelectionChanged (the selected path, or "") and OnFolderChanged (the new folder), e.g. {ReportChanges = true}.
const	1	4	16	||
const	7	2	1	Tovelgrid_LargeIcon||
const	7	2	2	Tovelgrid_SmallIcon||
const	7	2	3	Tovelgrid_List||
const	7	2	4	Tovelgrid_Report||
const	7	2	5	||
const	8	2	1	Tovelgrid_LargeIcon|0|Large icon mode.
const	8	2	2	Tovelgrid_SmallIcon|1|Small icon mode.
const	8	2	3	Tovelgrid_List|2|List icon mode.
const	8	2	4	Tovelgrid_Report|3|Report mode (columns, default mode)
const	8	2	5	||
TABLE
for entry in $(seq 1 10); do   # the first argument of every entry
    expect "$(fields "$A[$entry]/Arguments/Arg[1]" Name Description Type Default Required EasyMode/Default \
        EasyMode/DataType EasyMode/Constraints)" 'Object|The name of the host object.|string||1|"ListBox1"|string|none'
done
expect 'count(/ActionTemplates/Extended/Action/Arg/Note[normalize-space()])' "$notes"
expect 'count(/ActionTemplates/Extended/Action/Arg/Const)' 26
expect 'count(/ActionTemplates/Extended/Action/Note[normalize-space()])' 0
expect 'string(/ActionTemplates/Extended/Description)' \
    'Creates a listing of a directory just as Explorer does. It lets the user choose a file or a folder and (if you do not prevent it by a flag) navigate through the whole directory tree. '

if [ "$failures" -eq 0 ]; then
    echo "action document as expected ($(stat -c %s "$document") bytes)"
    exit 0
fi
exit 1
