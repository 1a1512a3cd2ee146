# Sourced by the module checks that run hostsim: the Wine environment (unless the caller set it
# up), a scratch folder removed at exit, and a failure counter.
# Sets: here (tests/), root (the checkout), work (scratch folder); defines fail().
here=$(cd "$(dirname "${BASH_SOURCE[1]}")" && pwd)
root=$(cd "$here/.." && pwd)
if [ -z "${WINEPREFIX:-}" ] || [ -z "${DISPLAY:-}" ]; then
    source "$root/scripts/wineenv.sh"
fi
work=$(mktemp -d)
tovel_check_cleanup() {
    rm -rf "$work"
    if declare -F tovel_wine_cleanup >/dev/null; then tovel_wine_cleanup; fi   # set up by wineenv.sh
}
trap tovel_check_cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
