#!/usr/bin/env bash
# Installs what dashview needs, builds it and runs every test. Tests that draw run on virtual
# X servers, one per test that may run at once. Ends with CTest's summary.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
jobs=$(nproc 2>/dev/null || echo 2)

servers=()
displays=""
trap 'kill "${servers[@]}" 2>/dev/null || true' EXIT
start_display() {
  local n=90
  while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 1600x1200x24 -nolisten tcp 2>/dev/null &
  servers+=("$!")
  until [ -e "/tmp/.X11-unix/X$n" ]; do
    kill -0 "$!" 2>/dev/null || { echo "test.sh: Xvfb :$n did not start" >&2; exit 1; }
    sleep 0.1
  done
  displays+=" :$n"
}
for _ in $(seq "$jobs"); do start_display; done
displays=${displays# }
export DASHVIEW_TEST_DISPLAYS=$displays DISPLAY=${displays%% *}
ctest --test-dir build --output-on-failure -j"$jobs"
