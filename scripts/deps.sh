#!/bin/sh
# Installs the Debian packages the build and the tests need, when missing,
# and with --test the npm packages of the browser tests.
# One package per line in the lists below.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)

BUILD_PACKAGES="
g++
cmake
make
ninja-build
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
nodejs
"

want="$BUILD_PACKAGES"
[ "${1:-}" = "--test" ] && want="$BUILD_PACKAGES $TEST_PACKAGES"

missing=""
for package in $want; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
    missing="$missing $package"
done
# npm by its command: some builds of nodejs carry their own and conflict
# with the package.
[ "${1:-}" = "--test" ] && ! command -v npm >/dev/null && missing="$missing npm"

if [ -n "$missing" ]; then
  echo "Installing:$missing" >&2
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq $missing >&2
fi

# The browser tests' npm packages (axe-core), at the versions of their lock
# file, into the folder beside it (git ignores it); a tree that is already
# as the lock has it is left alone, without asking the registry.
if [ "${1:-}" = "--test" ]; then
  cd "$here/tests/e2e/browser"
  npm ls --all >/dev/null 2>&1 || npm ci --no-audit --no-fund >&2
fi
