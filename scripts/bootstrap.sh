#!/usr/bin/env bash
# Installs the toolchain (mingw-w64, Wine, Xvfb, CMake, GoogleTest, clang-format 19, clang with its sanitizer and
# libFuzzer runtimes) and builds lua5.1.dll.
# Idempotent: returns quickly when everything is already in place. Run as root (or with sudo).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
deps="$here/.deps"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"

need_pkgs=()
have() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
for p in g++-mingw-w64-i686 mingw-w64-i686-dev wine32:i386 wine xvfb xauth cmake make g++ \
         googletest libxml2-utils imagemagick binutils-mingw-w64-i686 dpkg-dev clang libclang-rt-dev \
         clang-format-19 locales; do
  have "$p" || need_pkgs+=("$p")
done
if [ ${#need_pkgs[@]} -gt 0 ]; then
  echo "bootstrap: installing ${need_pkgs[*]}"
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    $SUDO dpkg --add-architecture i386
  fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${need_pkgs[@]}" >/dev/null
fi

# The Japanese UTF-8 locale: under it Wine's ANSI code page is the double-byte 932, for the test run
# in that code page.
if ! locale -a 2>/dev/null | grep -qix 'ja_JP\.utf-\?8'; then
  echo "bootstrap: generating the locale ja_JP.UTF-8"
  # Listed in locale.gen too, so a later locale-gen keeps it.
  grep -qx 'ja_JP.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null || echo 'ja_JP.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  $SUDO localedef -i ja_JP -f UTF-8 ja_JP.UTF-8
fi

# Lua 5.1 DLL, built unmodified from the Lua 5.1.5 sources of Debian's lua5.1 source package
# (cmake/lua-sources.txt lists the files).
luadll="$deps/lua/lua5.1.dll"
luaRelease="5.1.5"

# Unpacks the upstream tarball that an incomplete "apt-get source" left behind (the archive may lack
# the release's .dsc or Debian files); fails when there is none or it is not Lua 5.1.5.
unpack_lua_tarball() {
  local log=$1 tarball
  tarball=$(ls "$deps"/src/lua5.1_*.orig.tar.* 2>/dev/null | head -n1 || true)
  if [ -z "$tarball" ]; then
    echo "bootstrap: cannot get the Lua $luaRelease sources: 'apt-get source lua5.1' failed and fetched no upstream tarball:" >&2
    sed 's/^/  /' "$log" >&2
    exit 1
  fi
  if ! tar -xOf "$tarball" "lua-$luaRelease/src/lua.h" 2>/dev/null |
       grep -q "^#define LUA_RELEASE[[:space:]]*\"Lua $luaRelease\""; then
    echo "bootstrap: $tarball is not the Lua $luaRelease release (no lua-$luaRelease/src/lua.h of that release)" >&2
    exit 1
  fi
  rm -rf "$deps/src/lua5.1-$luaRelease"
  mkdir -p "$deps/src/lua5.1-$luaRelease"
  tar -xf "$tarball" -C "$deps/src/lua5.1-$luaRelease" --strip-components=1
  echo "bootstrap: the lua5.1 source package could not be fetched whole; building Lua $luaRelease from its upstream tarball $(basename "$tarball")"
}

if [ ! -f "$luadll" ]; then
  mkdir -p "$deps/src"
  if ! ls "$deps"/src/lua5.1-*/src/lua.h >/dev/null 2>&1; then
    if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
      src=/etc/apt/sources.list.d/debian.sources
      echo "bootstrap: adding deb-src entries (for 'apt-get source lua5.1') to the package sources in /etc/apt/sources.list.d/"
      if [ -f "$src" ]; then
        sed 's/^Types: deb$/Types: deb-src/' "$src" | $SUDO tee /etc/apt/sources.list.d/tovelgrid-src.sources >/dev/null
      else
        grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' | $SUDO tee /etc/apt/sources.list.d/tovelgrid-src.list >/dev/null
      fi
      $SUDO apt-get update -qq
    fi
    log="$deps/src/apt-get-source.log"
    (cd "$deps/src" && apt-get source lua5.1) >"$log" 2>&1 || true
    ls "$deps"/src/lua5.1-*/src/lua.h >/dev/null 2>&1 || unpack_lua_tarball "$log"
  fi
  srcdir=$(ls -d "$deps"/src/lua5.1-*/src | head -n1)
  mkdir -p "$deps/lua/include" "$deps/lua/obj"
  objs=()
  while read -r f; do
    case $f in ''|'#'*) continue ;; esac
    i686-w64-mingw32-gcc -O2 -Wall -DLUA_BUILD_AS_DLL -c "$srcdir/$f.c" -o "$deps/lua/obj/$f.o"
    objs+=("$deps/lua/obj/$f.o")
  done <"$here/cmake/lua-sources.txt"
  i686-w64-mingw32-gcc -shared -o "$luadll" "${objs[@]}" -Wl,--out-implib,"$deps/lua/liblua5.1.dll.a" -static-libgcc
  cp "$srcdir"/lua.h "$srcdir"/luaconf.h "$srcdir"/lualib.h "$srcdir"/lauxlib.h "$deps/lua/include/"
  echo "bootstrap: built $luadll"
fi
