#!/usr/bin/env bash
# Runs the README's test command (bash .ci/run) in a pristine root of a Debian release: debootstrap
# minbase plus git, a fresh clone of this checkout's committed HEAD, then the command inside with chroot.
# Usage (as root): scripts/check-release.sh bookworm|trixie
# TOVEL_RELEASE_DIR: parent folder of the root (default /var/tmp); TOVEL_MIRROR: the archive.
set -euo pipefail
release=${1:-}
case "$release" in
  bookworm|trixie) ;;
  *) echo "usage: $0 bookworm|trixie" >&2; exit 2 ;;
esac
[ "$(id -u)" -eq 0 ] || { echo "check-release: run as root (debootstrap, mount and chroot need it)" >&2; exit 2; }
here=$(cd "$(dirname "$0")/.." && pwd)
target="${TOVEL_RELEASE_DIR:-/var/tmp}/tovel-$release"
mirror=${TOVEL_MIRROR:-http://deb.debian.org/debian}
log="$target.log"
started=$(date +%s)

mounted() { awk -v t="$target" '$2 == t || index($2, t "/") == 1 { print $2 }' /proc/mounts; }

# Ends the processes still running inside the root (a wineserver, an Xvfb), then unmounts.
release_root() {
  local p pids=()
  for p in /proc/[0-9]*; do
    [ "$(readlink "$p/root" 2>/dev/null)" = "$target" ] && pids+=("${p#/proc/}")
  done
  if [ ${#pids[@]} -gt 0 ]; then
    kill "${pids[@]}" 2>/dev/null || true
    sleep 1
    kill -9 "${pids[@]}" 2>/dev/null || true
  fi
  local m
  for m in $(mounted | sort -r); do
    umount "$m" 2>/dev/null || umount -l "$m" || true
  done
}
trap release_root EXIT

if ! command -v debootstrap >/dev/null; then
  echo "check-release: installing debootstrap"
  DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -qq debootstrap >/dev/null
fi

release_root
if [ -n "$(mounted)" ]; then
  echo "check-release: $target still has mounts, not removing it:" >&2
  mounted >&2
  exit 1
fi
rm -rf "$target"
mkdir -p "$target"
: >"$log"
echo "check-release: debootstrap $release into $target (log: $log)"
debootstrap --variant=minbase --include=git,ca-certificates "$release" "$target" "$mirror" >>"$log" 2>&1 ||
  { echo "check-release: debootstrap failed, see $log" >&2; tail -n 20 "$log" >&2; exit 1; }

cp /etc/resolv.conf "$target/etc/resolv.conf"
printf '#!/bin/sh\nexit 101\n' >"$target/usr/sbin/policy-rc.d"   # no services start in the root
chmod +x "$target/usr/sbin/policy-rc.d"
mount -t proc proc "$target/proc"
mount -t sysfs sysfs "$target/sys"
mount --bind /dev "$target/dev"
mount --bind /dev/pts "$target/dev/pts"
mount -t tmpfs tmpfs "$target/dev/shm"

# The committed state only: a bundle of HEAD, cloned inside with the root's own git.
git -C "$here" bundle create "$target/root/tovelgrid.bundle" HEAD >>"$log" 2>&1
commit=$(git -C "$here" rev-parse --short HEAD)
# The environment of a bare machine: HOME and PATH only, no locale, terminal or CI variables.
run_in_root() {
  chroot "$target" /usr/bin/env -i HOME=/root \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin /bin/bash -c "$1"
}
run_in_root 'git -c advice.detachedHead=false -c init.defaultBranch=main clone -q /root/tovelgrid.bundle /root/tovelgrid' >>"$log" 2>&1

echo "check-release: bash .ci/run of $commit in $release (output in $log)"
testStart=$(date +%s)
status=0
run_in_root 'cd /root/tovelgrid && bash .ci/run' </dev/null >>"$log" 2>&1 || status=$?
ended=$(date +%s)

release_root
echo "check-release: $release, $(chroot "$target" dpkg-query -W -f='wine ${Version}' wine 2>/dev/null || echo 'no wine'), \
$(chroot "$target" dpkg-query -W -f='mingw-w64 g++ ${Version}' g++-mingw-w64-i686-win32 2>/dev/null || echo 'no mingw-w64')"
grep -E 'tests passed|tests failed out of|Total Test time|^FAIL|\(Failed\)|\*\*\*' "$log" | sed 's/^/  /' || true
echo "check-release: .ci/run exited $status; test command $((ended - testStart)) s, whole check $((ended - started)) s"
exit "$status"
