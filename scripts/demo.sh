#!/usr/bin/env bash
# Builds everything and runs the demo: hostsim shows a page whose list box is a Tovelgrid file
# list of a small sample folder. Without a display it runs under Xvfb and saves a screenshot
# to out/demo.png; with a display the window stays open until it is closed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/bootstrap.sh
scripts/build.sh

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

source scripts/wineenv.sh
# The first Wine program of a session starts Wine's services, which inherit its output; start them
# here with the output going nowhere, so nothing holds our pipes open.
wine cmd /c exit >/dev/null 2>&1 || true
hostsim="$root/build/win32/hostsim.exe"
plugin="$root/build/win32/Tovelgrid.lmd"
folder="$(winepath -w "$files" 2>/dev/null)\\"

if [ -z "$headless" ]; then
  wine "$hostsim" "$plugin" "$root/demo/demo.lua" "$folder"
  exit 0
fi

ready="$root/out/demo.ready"
done_file="$root/out/demo.done"
shot="$root/out/demo.png"
rm -f "$ready" "$done_file" "$shot"
wine "$hostsim" "$plugin" "$root/demo/demo.lua" "$folder" "$(winepath -w "$ready")" "$(winepath -w "$done_file")" &
demo_pid=$!
for _ in $(seq 1 600); do
  [ -s "$ready" ] && break
  kill -0 "$demo_pid" 2>/dev/null || break
  sleep 0.1
done
if [ -s "$ready" ]; then
  xid=$(tr -dc '0-9' < "$ready")
  if [ -n "$xid" ] && [ "$xid" != 0 ] && import -window "$xid" "$shot" 2>/dev/null; then :; else
    import -window root -crop 800x600+40+40 "$shot"
  fi
fi
touch "$done_file"
status=0
wait "$demo_pid" || status=$?
rm -f "$ready" "$done_file"
if [ -f "$shot" ]; then
  echo "demo: screenshot saved to $shot"
else
  echo "demo: no screenshot was taken" >&2
  [ "$status" -ne 0 ] || status=1
fi
exit "$status"
