#!/bin/sh
# The Debian packages of a build made into a folder of their own and checked as the distribution
# checks its packages: lintian must find no error and no warning.
#   check_package.sh BUILD_DIR OUT_DIR
set -e
build=$(cd "$1" && pwd)
out=$2
rm -rf "$out"
mkdir -p "$out"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" > "$out/cpack.log" 2>&1 || { cat "$out/cpack.log"; exit 1; }
set -- "$out"/*.deb "$out"/*.ddeb
for package in "$@"; do
  [ -f "$package" ] || { echo "no package made: $package"; cat "$out/cpack.log"; exit 1; }
done
lintian --fail-on error,warning "$@"
rm -rf "$out/_CPack_Packages"
