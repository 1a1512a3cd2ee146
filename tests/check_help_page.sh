#!/usr/bin/env bash
# The help page beside the built module: it parses as HTML, stands alone, holds one section per
# function with the same headings, an anchor per function, flag and event, and the worked examples
# as they are in examples/; its tables of functions, flags, events, display constants and error
# codes, its sort marks and its callback error texts match the plugin as hostsim finds it at run
# time (tests/scripts/_check_help.lua), where the help exports must also find the page.
# Usage: check_help_page.sh <Tovelgrid.lmd> <hostsim.exe>
set -uo pipefail
module=${1:?usage: check_help_page.sh <module> <hostsim>}
hostsim=${2:?usage: check_help_page.sh <module> <hostsim>}
source "$(dirname "$0")/_checklib.sh"
page="$(cd "$(dirname "$module")" && pwd)/Tovelgrid.html"
x() { xmllint --html --xpath "$1" "$page" 2>/dev/null; }

[ -f "$page" ] || { echo "FAIL: no help page at $page"; exit 1; }
cmp -s "$page" "$root/docs/Tovelgrid.html" || fail "the page beside the module is not docs/Tovelgrid.html"

# Parses without a single complaint of libxml2's HTML parser.
if ! xmllint --html --noout "$page" >"$work/lint" 2>&1 || [ -s "$work/lint" ]; then
    fail "the HTML parser reports:"
    cat "$work/lint"
fi

# Self-contained: no script, no external resource, links only to anchors of the page itself.
for bad in '<script' '<link' '<img' '<iframe' '<object' '<embed' '@import' 'url(' ' src='; do
    grep -qiF -- "$bad" "$page" && fail "the page contains $bad"
done
ids=" $(x '//@id' | grep -o 'id="[^"]*"' | sed 's/^id="//; s/"$//' | tr '\n' ' ') "
for href in $(x '//a/@href' | grep -o 'href="[^"]*"' | sed 's/^href="//; s/"$//'); do
    case $href in
    "#"*) case $ids in *" ${href#\#} "*) ;; *) fail "link $href has no target" ;; esac ;;
    *) fail "link to outside the page: $href" ;;
    esac
done

# rows <table id> <columns...>: one tab-separated line per data row, cells with spaces normalised;
# a column is a cell's number or a path from the row (td[2]/code).
rows() {
    local table=$1 count i column cell line
    shift
    count=$(x "count(//table[@id='$table']//tr[td])")
    [ "${count:-0}" -gt 0 ] || fail "table $table is missing or empty"
    for ((i = 1; i <= ${count:-0}; i++)); do
        line=""
        for column in "$@"; do
            case $column in *[!0-9]*) cell=$column ;; *) cell="td[$column]" ;; esac
            line+="$(x "normalize-space(//table[@id='$table']//tr[td][$i]/$cell)")"$'\t'
        done
        printf '%s\n' "${line%$'\t'}"
    done
}
surface="$work/surface.tsv"
{
    rows function-table 1 2 4 | sed 's/^/function\t/'
    rows flag-table 1 | sed 's/^/flag\t/'
    rows event-table 1 | sed 's/^/event\t/'
    rows display-table 1 2 | sed 's/^/constant\t/'
    rows error-table 1 2 | sed 's/^/error\t/'
    rows sort-mark-table 1 2 3 4 5 | sed 's/^/sortmark\t/'
    rows callback-error-table 'td[1]/code' 'td[2]/code' | sed 's/^/errortext\t/'
    printf 'version\t%s\n' "$(x "normalize-space(//*[@id='version'])")"
} >"$surface"

# One section per function: <h3 id="Name">Tovelgrid.Name</h3> among the function headings.
sections=$(x "//h3[preceding-sibling::h2[1][@id='functions']]/@id" | grep -o 'id="[^"]*"' | sed 's/^id="//; s/"$//' | sort)
listed=$(sed -n 's/^function\t\([^\t]*\)\t.*/\1/p' "$surface" | sort)
[ "$sections" = "$listed" ] || fail "function sections ($(echo $sections)) differ from the function table ($(echo $listed))"
for name in $sections; do
    heading=$(x "normalize-space(//h3[@id='$name'])")
    [ "$heading" = "Tovelgrid.$name" ] || fail "section #$name is headed '$heading'"
done

# Every function section has the same headings, in this order.
for name in $sections; do
    headings=$(x "//h4[preceding-sibling::h3[1][@id='$name'] and preceding-sibling::h2[1][@id='functions']]" |
               sed 's/<[^>]*>/ /g' | tr -s ' \n' '  ' | sed 's/^ //; s/ $//')
    [ "$headings" = "Arguments Result Raises Notes Example" ] || fail "section #$name has the headings '$headings'"
done

# Each flag and each event has an anchor of its own: its table row, flag-<name> or event-<name>.
for table in flag event; do
    while IFS=$'\t' read -r kind name; do
        [ "$kind" = "$table" ] || continue
        [ "$(x "count(//table[@id='$table-table']//tr[@id='$table-$name'])")" = 1 ] ||
            fail "the $table $name has no anchor #$table-$name on its row"
    done <"$surface"
done

# The worked examples are the files of examples/, character for character.
for file in "$root"/examples/*.lua; do
    name=$(basename "$file" .lua)
    [ "$(x "count(//pre[@id='example-$name'])")" = 1 ] || { fail "no example-$name on the page"; continue; }
    x "string(//pre[@id='example-$name'])" >"$work/$name.lua"   # xmllint ends the text with a line break
    [ "$(cat "$file")" = "$(cat "$work/$name.lua")" ] ||
        { fail "example-$name differs from examples/$name.lua:"; diff "$file" "$work/$name.lua" | head -20; }
done
[ "$(x "count(//pre[starts-with(@id,'example-')])")" = "$(ls "$root"/examples/*.lua | wc -l)" ] ||
    fail "the page has examples that examples/ does not"

# The tables against the plugin, and the help exports against the page's folder.
if ! wine "$hostsim" "$module" "$here/scripts/_check_help.lua" "$(winepath -w "$surface")" \
        "$(winepath -w "$(dirname "$page")")" >"$work/out" 2>&1; then
    fail "the page does not match the plugin:"
    grep -v '^wine: ' "$work/out" | tr -d '\r'
fi

if [ "$failures" -eq 0 ]; then
    echo "help page as expected ($(stat -c %s "$page") bytes)"
    exit 0
fi
exit 1
