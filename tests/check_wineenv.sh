#!/usr/bin/env bash
# Checks scripts/wineenv.sh as its callers use it: sourced twice in one shell it starts one Xvfb
# and keeps the caller's EXIT trap, which still runs; at exit the Xvfb is gone; two shells sourcing
# it at the same moment get two displays; Wine runs under a UTF-8 locale. Wine itself is replaced by
# stand-ins, so the shared prefix and wineserver of the other tests are not touched. Arguments (module, hostsim) are unused.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
wineenv="$here/../scripts/wineenv.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

xvfb=$(command -v Xvfb) || { echo "FAIL: no Xvfb"; exit 1; }
mkdir -p "$work/bin" "$work/prefix"
touch "$work/prefix/system.reg"
for tool in wine wineserver wineboot; do printf '#!/bin/sh\nexit 0\n' >"$work/bin/$tool"; done
printf '#!/bin/sh\necho "$$" >>"%s"\nexec "%s" "$@"\n' "$work/started" "$xvfb" >"$work/bin/Xvfb"
chmod +x "$work/bin"/*

# runs <name> <shell code>: a fresh bash that sources wineenv.sh as the code says, without a display.
runs() {
  env -u DISPLAY PATH="$work/bin:$PATH" TOVEL_WINEPREFIX="$work/prefix" WINEENV="$wineenv" OUT="$work/$1" \
    bash -c "set -euo pipefail; $2" >"$work/$1.log" 2>&1
}
gone() { ! kill -0 "$1" 2>/dev/null; }

# Sourced twice, the caller's trap installed first.
: >"$work/started"
runs twice 'trap "echo caller >>\$OUT.trap" EXIT
  source "$WINEENV"; echo "$tovel_xvfb_pid $DISPLAY" >>$OUT
  source "$WINEENV"; echo "$tovel_xvfb_pid $DISPLAY" >>$OUT
  [ -S "/tmp/.X11-unix/X${DISPLAY#:}" ] || echo "no server on $DISPLAY" >>$OUT.trap' ||
  fail "sourcing twice failed: $(cat "$work/twice.log")"
[ "$(grep -c . "$work/started")" = 1 ] || fail "sourcing twice started $(grep -c . "$work/started") Xvfb servers"
[ "$(sort -u "$work/twice" | grep -c .)" = 1 ] || fail "the second sourcing changed the server or display: $(tr '\n' ' ' <"$work/twice")"
[ "$(cat "$work/twice.trap" 2>/dev/null)" = caller ] || fail "the caller's EXIT trap did not run once: '$(cat "$work/twice.trap" 2>/dev/null)'"
pid=$(head -n1 "$work/twice" | cut -d' ' -f1)
[ -n "$pid" ] && gone "$pid" || fail "Xvfb $pid still runs after the shell exited"

# A trap the caller installs after sourcing replaces ours; its explicit cleanup, twice, ends Xvfb.
runs later 'source "$WINEENV"; echo "$tovel_xvfb_pid" >$OUT
  trap "tovel_wine_cleanup; tovel_wine_cleanup" EXIT' || fail "cleanup twice failed: $(cat "$work/later.log")"
pid=$(cat "$work/later")
[ -n "$pid" ] && gone "$pid" || fail "Xvfb $pid still runs after an explicit cleanup"

# Two shells at once: two servers on two displays, both up while both shells run.
concurrent='source "$WINEENV"; [ -S "/tmp/.X11-unix/X${DISPLAY#:}" ] && echo "$DISPLAY" >$OUT; sleep 2'
runs first "$concurrent" &
first=$!
runs second "$concurrent" &
second=$!
wait "$first" || fail "first concurrent shell failed: $(cat "$work/first.log")"
wait "$second" || fail "second concurrent shell failed: $(cat "$work/second.log")"
a=$(cat "$work/first" 2>/dev/null) b=$(cat "$work/second" 2>/dev/null)
[ -n "$a" ] && [ -n "$b" ] && [ "$a" != "$b" ] || fail "concurrent shells got displays '$a' and '$b'"

# The locale: a caller without one (a bare machine) or with a non-UTF-8 one runs Wine under a UTF-8
# locale; a caller's UTF-8 locale is kept as it is.
for setting in "-u LANG -u LC_ALL -u LC_CTYPE" "LANG=C LC_ALL=POSIX" "-u LC_ALL -u LC_CTYPE LANG=C.UTF-8"; do
  # shellcheck disable=SC2086
  charmap=$(env $setting PATH="$work/bin:$PATH" TOVEL_WINEPREFIX="$work/prefix" WINEENV="$wineenv" \
    bash -c 'source "$WINEENV" >/dev/null 2>&1; echo "$(locale charmap 2>/dev/null) ${LANG:-}"')
  [ "$charmap" = "UTF-8 C.UTF-8" ] || fail "with $setting, Wine runs under '$charmap', not UTF-8 C.UTF-8"
done

if [ "$failures" -eq 0 ]; then
  echo "wineenv.sh: one Xvfb per shell, caller's trap kept, nothing left running, no display race"
  exit 0
fi
exit 1
