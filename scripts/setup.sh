#!/bin/sh
# Installs what KESTREL needs to build, run and test on a Debian machine.
# Only packages that are missing are installed, so a second run is quick.
set -eu
packages="g++ cmake make pkg-config libgtest-dev libgmock-dev googletest libbenchmark-dev
libvterm-dev libncurses-dev zlib1g-dev nasm tmux gdb"
missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends $missing
fi
