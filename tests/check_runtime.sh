#!/usr/bin/env bash
# Checks that the module carries no C++ exception machinery, heap operators or thread support
# from the statically linked runtime: their lock makes a kernel semaphore at each load that no
# unload closes. Reads the link map written beside the module (<module without extension>.map,
# or $TOVEL_LINK_MAP) and the module's imports (peinfo). Usage: check_runtime.sh <module> [ignored]
set -uo pipefail
module=${1:?usage: check_runtime.sh <module> [hostsim]}
map=${TOVEL_LINK_MAP:-${module%.*}.map}
peinfo=${TOVEL_PEINFO:-$(dirname "$module")/tools/peinfo}
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

[ -f "$map" ] || { echo "FAIL: no link map $map (the module is linked with -Wl,-Map by cmake/NoExceptions.cmake)"; exit 1; }
[ -x "$peinfo" ] || { echo "FAIL: no peinfo tool at $peinfo (build the peinfo target or set TOVEL_PEINFO)"; exit 1; }

# Archive members the link pulled in, each with the file and symbol that wanted it: the map's
# first section gives "archive(member)" and then, on the same line or the next, "file (symbol)".
members=$(sed -En '/^Archive member included/,/^(Discarded input sections|Allocating common symbols|Memory Configuration)/p' "$map" |
    awk 'NR == 1 { next }
         /^[^ \t]/ { member = $1; sub(/^[^ \t]+[ \t]*/, ""); if ($0 == "") next; print member "\t" $0; member = ""; next }
         member != "" { sub(/^[ \t]+/, ""); print member "\t" $0; member = "" }')
# Forbidden: all of the C++ runtime (exceptions, operator new and delete, the emergency pool,
# std::string and friends) and libgcc's thread support and unwinder.
forbidden='(libstdc\+\+|libsupc\+\+)\.a\(|libgcc(_eh)?\.a\((gthr|unwind|emutls)'
while IFS=$'\t' read -r member reason; do
    [ -z "$member" ] && continue
    printf '%s\n' "$member" | grep -Eq "$forbidden" || continue
    fail "the link pulled ${member##*/}, wanted by ${reason##*/}"
done <<<"$members"

# The symbols themselves, wherever they came from.
for symbol in __cxa_allocate_exception __cxa_throw __gxx_personality emergency_pool _Znwj _Znaj _ZdlPv _ZdaPv \
              __gthr_win32 __emutls; do
    grep -q "$symbol" "$map" && fail "the link map names $symbol"
done

# No import that makes a kernel object or a thread-local slot behind the module's back.
info=$("$peinfo" "$module") || { echo "FAIL: peinfo cannot read $module"; exit 1; }
while IFS= read -r function; do
    fail "the module imports $function"
done < <(printf '%s\n' "$info" | sed -n 's/^import-function //p' |
         grep -E ' (CreateSemaphore(Ex)?[AW]|CreateMutex(Ex)?[AW]|TlsAlloc|FlsAlloc)$')
# A thread of the module is never ended from outside (locks it holds would stay held): it leaves
# by itself, giving its own reference to the module back.
printf '%s\n' "$info" | grep -Eq '^import-function .* TerminateThread$' && fail "the module imports TerminateThread"
printf '%s\n' "$info" | grep -Eq '^import-function .* FreeLibraryAndExitThread$' ||
    fail "the module does not import FreeLibraryAndExitThread (its threads leave by it)"

if [ "$failures" -gt 0 ]; then
    echo "$failures runtime piece(s) in $(basename "$module") that leave a handle or slot at each unload"
    exit 1
fi
echo "runtime ok: no exception machinery, heap operators or thread support linked; no semaphore or TLS import"
