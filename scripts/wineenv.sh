# Sourced by the test, demo and bench commands: a private 32-bit Wine prefix, a display
# (Xvfb when none is given) and a persistent wineserver for the whole run. Safe to source again
# in the same shell: the Xvfb it started is reused, and the caller's EXIT trap is kept (it runs
# after ours). tovel_wine_cleanup ends what was started; calling it twice is harmless.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export WINEARCH=win32
export WINEPREFIX="${TOVEL_WINEPREFIX:-$root/.deps/wineprefix}"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
# Wine spells file names in the Unix locale's character set: without a UTF-8 locale (LANG unset, as
# on a bare machine) it cannot make or open names outside ASCII. Keep the caller's locale when it is
# UTF-8 (any language: it also sets Wine's ANSI code page), otherwise take C.UTF-8, which Debian
# always has.
if [ "$(locale charmap 2>/dev/null)" != UTF-8 ]; then
  unset LC_ALL LC_CTYPE
  export LANG=C.UTF-8
fi
tovel_xvfb_pid=${tovel_xvfb_pid:-}

# Starts Xvfb on a display of its own choosing (-displayfd: it takes the first free one itself and
# writes its number once it accepts connections, so two runs never race for one display).
tovel_start_xvfb() {
  local numberFile pid n
  numberFile=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$numberFile" >/dev/null 2>&1 &
  pid=$!
  for _ in $(seq 1 200); do
    [ -s "$numberFile" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  n=$(tr -dc '0-9' <"$numberFile")
  rm -f "$numberFile"
  if [ -z "$n" ]; then
    kill "$pid" 2>/dev/null || true
    echo "wineenv: Xvfb did not start" >&2
    return 1
  fi
  tovel_xvfb_pid=$pid
  tovel_xvfb_display=":$n"
  export DISPLAY=":$n"
}

if [ -n "$tovel_xvfb_pid" ] && kill -0 "$tovel_xvfb_pid" 2>/dev/null; then
  export DISPLAY="$tovel_xvfb_display"   # sourced again: keep our display
elif [ -z "${DISPLAY:-}" ] || [ -n "${TOVEL_FORCE_XVFB:-}" ]; then
  tovel_start_xvfb
fi
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "wine: creating prefix $WINEPREFIX (once)"
  wineboot -i >/dev/null 2>&1 || true
  # Without a window manager, managed windows make every close of a captioned window wait.
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1 || true
  wineserver -w
fi
wineserver -p >/dev/null 2>&1 || true
# Start Wine's background services now, detached from our output: otherwise the first program of
# the run inherits them and its output pipe stays open after it ends.
wine cmd /c exit </dev/null >/dev/null 2>&1 || true

tovel_wine_cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  if [ -n "$tovel_xvfb_pid" ]; then
    kill "$tovel_xvfb_pid" 2>/dev/null || true
    wait "$tovel_xvfb_pid" 2>/dev/null || true
    tovel_xvfb_pid=""
  fi
}

# The EXIT trap: ours first, then whatever the caller had installed (kept once, not wrapped again).
tovel_trap_command() { printf '%s' "${3:-}"; }
tovel_previous_exit=$(eval "tovel_trap_command $(trap -p EXIT)")
case "$tovel_previous_exit" in
  *tovel_wine_cleanup*) ;;
  '') trap tovel_wine_cleanup EXIT ;;
  *) trap "tovel_wine_cleanup; $tovel_previous_exit" EXIT ;;
esac
