#!/usr/bin/env bash
# Runs hostsim with a script under Wine in the ANSI code page 932: the Japanese UTF-8 locale
# (scripts/bootstrap.sh generates it) and a Wine prefix of its own, since a prefix keeps the
# code page it was made with. Usage: run_in_code_page_932.sh <hostsim.exe> <plugin.lmd> <script.lua>
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
if ! locale -a 2>/dev/null | grep -qix 'ja_JP\.utf-\?8'; then
  echo "run_in_code_page_932: the locale ja_JP.UTF-8 is missing (run scripts/bootstrap.sh)" >&2
  exit 1
fi
unset LC_CTYPE LC_MESSAGES
export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
export TOVEL_WINEPREFIX="$root/.deps/wineprefix-cp932"
source "$root/scripts/wineenv.sh" >/dev/null
wine "$1" "$2" "$3"
