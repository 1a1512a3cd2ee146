# Sourced by the test, demo and bench commands: a private 32-bit Wine prefix, a display
# (Xvfb when none is given) and a persistent wineserver for the whole run.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export WINEARCH=win32
export WINEPREFIX="${TOVEL_WINEPREFIX:-$root/.deps/wineprefix}"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
tovel_xvfb_pid=""
if [ -z "${DISPLAY:-}" ] || [ -n "${TOVEL_FORCE_XVFB:-}" ]; then
  for n in $(seq 91 120); do
    [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    tovel_xvfb_pid=$!
    export DISPLAY=":$n"
    sleep 0.5
    kill -0 "$tovel_xvfb_pid" 2>/dev/null && break
  done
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
  [ -n "$tovel_xvfb_pid" ] && kill "$tovel_xvfb_pid" 2>/dev/null || true
}
trap tovel_wine_cleanup EXIT
