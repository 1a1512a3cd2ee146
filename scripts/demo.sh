#!/usr/bin/env bash
# Builds everything and runs the demo: hostsim shows a page whose list box is a Tovelgrid file
# list of a small sample folder. Without a display it runs under Xvfb and saves a screenshot to
# docs/demo.png (the README's picture) and out/demo.png; with a display the window stays open
# until it is closed. The set-up and build output goes to out/demo.log; only the demo's own
# lines are shown.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
mkdir -p out
log="$root/out/demo.log"
: >"$log"
echo "demo: setting up and building (output in out/demo.log)"
if ! { scripts/bootstrap.sh && scripts/build.sh; } >>"$log" 2>&1; then
    echo "demo: the set-up or build failed; the end of out/demo.log:" >&2
    tail -n 25 "$log" >&2
    exit 1
fi
echo "demo: built build/win32/Tovelgrid.lmd and hostsim.exe"

headless=""
[ -z "${DISPLAY:-}" ] && headless=1

# A small sample folder (made on the Linux side; Wine sees it through drive Z:).
files="$root/out/demo-files"
rm -rf "$files"
mkdir -p "$files/Documents" "$files/Pictures" "$files/Projects/2020"
printf 'Tovelgrid demo folder\r\n' > "$files/readme.txt"
head -c 12345 /dev/zero > "$files/report.doc"
printf 'id;name\r\n1;one\r\n2;two\r\n' > "$files/data.csv"
head -c 204800 /dev/zero > "$files/Pictures/photo.jpg"
truncate -s 1536000 "$files/archive.zip"
touch -d "2020-05-06 07:08" "$files"/* "$files"/*/*

source scripts/wineenv.sh >>"$log" 2>&1
# The first Wine program of a session starts Wine's services, which inherit its output; start them
# here with the output going nowhere, so nothing holds our pipes open.
wine cmd /c exit >/dev/null 2>&1 || true
hostsim="$root/build/win32/hostsim.exe"
plugin="$root/build/win32/Tovelgrid.lmd"
folder="$(winepath -w "$files" 2>/dev/null)\\"

# run_demo [args...]: the demo's own lines on the screen, everything in the log.
run_demo() {
    local status
    set +e
    wine "$hostsim" "$plugin" "$root/demo/demo.lua" "$folder" "$@" 2>>"$log" | tee -a "$log" |
        tr -d '\r' | grep --line-buffered '^demo:'
    status=${PIPESTATUS[0]}
    set -e
    return "$status"
}

if [ -z "$headless" ]; then
    run_demo
    exit 0
fi

bmp="$root/out/demo.bmp"
rm -f "$bmp" "$root/out/demo.png"
status=0
run_demo "$(winepath -w "$bmp")" || status=$?
if [ -f "$bmp" ] && convert "$bmp" -strip "$root/out/demo.png" >>"$log" 2>&1; then
    cp "$root/out/demo.png" "$root/docs/demo.png"
    echo "demo: screenshot saved to docs/demo.png and out/demo.png"
else
    echo "demo: no screenshot was taken (see out/demo.log)" >&2
    [ "$status" -ne 0 ] || status=1
fi
exit "$status"
