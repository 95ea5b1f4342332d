#!/usr/bin/env bash
# Builds the Debian package build-deb/dashview_VERSION_ARCH.deb from this checkout (release
# build, dependencies from dpkg-shlibdeps) and checks it with lintian when it is installed.
# Needs what scripts/install-deps.sh installs.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build-deb -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-deb -j"$jobs" --target dashview dashview_package_docs
(cd build-deb && cpack -G DEB >/dev/null)
deb=$(ls build-deb/dashview_*.deb)
if command -v lintian >/dev/null; then
  lintian --fail-on error "$deb"
fi
echo "$deb"
