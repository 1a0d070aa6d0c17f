#!/bin/sh
# Installs the Debian packages the build and the tests need, when missing.
# One package per line in the lists below.
set -eu

BUILD_PACKAGES="
g++
cmake
make
pkg-config
libncurses-dev
libhersheyfont-dev
hershey-fonts-data
"

TEST_PACKAGES="
libgtest-dev
libgmock-dev
libbenchmark-dev
libvterm-dev
clang
libclang-rt-14-dev
python3
jq
chromium
strace
gcovr
"

want="$BUILD_PACKAGES"
[ "${1:-}" = "--test" ] && want="$BUILD_PACKAGES $TEST_PACKAGES"

missing=""
for package in $want; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
    missing="$missing $package"
done
[ -z "$missing" ] && exit 0

echo "Installing:$missing" >&2
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq $missing >&2
