#!/usr/bin/env bash
# Installs the toolchain (mingw-w64, Wine, Xvfb, CMake, GoogleTest) and builds lua5.1.dll.
# Idempotent: returns quickly when everything is already in place. Run as root (or with sudo).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
deps="$here/.deps"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"

need_pkgs=()
have() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
for p in g++-mingw-w64-i686 mingw-w64-i686-dev wine32:i386 wine xvfb xauth cmake make g++ \
         googletest libxml2-utils imagemagick binutils-mingw-w64-i686 dpkg-dev; do
  have "$p" || need_pkgs+=("$p")
done
if [ ${#need_pkgs[@]} -gt 0 ]; then
  echo "bootstrap: installing ${need_pkgs[*]}"
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    $SUDO dpkg --add-architecture i386
  fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${need_pkgs[@]}" >/dev/null
fi

# Lua 5.1 DLL, built unmodified from Debian's source package.
luadll="$deps/lua/lua5.1.dll"
if [ ! -f "$luadll" ]; then
  mkdir -p "$deps/src"
  if ! ls "$deps"/src/lua5.1-*/src/lua.h >/dev/null 2>&1; then
    if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
      src=/etc/apt/sources.list.d/debian.sources
      if [ -f "$src" ]; then
        sed 's/^Types: deb$/Types: deb-src/' "$src" | $SUDO tee /etc/apt/sources.list.d/tovelgrid-src.sources >/dev/null
      else
        grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' | $SUDO tee /etc/apt/sources.list.d/tovelgrid-src.list >/dev/null
      fi
      $SUDO apt-get update -qq
    fi
    (cd "$deps/src" && apt-get source -qq lua5.1 >/dev/null 2>&1 || apt-get source lua5.1)
  fi
  srcdir=$(ls -d "$deps"/src/lua5.1-*/src | head -n1)
  mkdir -p "$deps/lua/include" "$deps/lua/obj"
  core="lapi lcode ldebug ldo ldump lfunc lgc llex lmem lobject lopcodes lparser lstate lstring ltable ltm lundump lvm lzio lauxlib lbaselib ldblib liolib lmathlib loslib ltablib lstrlib loadlib linit"
  objs=()
  for f in $core; do
    i686-w64-mingw32-gcc -O2 -Wall -DLUA_BUILD_AS_DLL -c "$srcdir/$f.c" -o "$deps/lua/obj/$f.o"
    objs+=("$deps/lua/obj/$f.o")
  done
  i686-w64-mingw32-gcc -shared -o "$luadll" "${objs[@]}" -Wl,--out-implib,"$deps/lua/liblua5.1.dll.a" -static-libgcc
  cp "$srcdir"/lua.h "$srcdir"/luaconf.h "$srcdir"/lualib.h "$srcdir"/lauxlib.h "$deps/lua/include/"
  echo "bootstrap: built $luadll"
fi
