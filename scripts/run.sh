#!/usr/bin/env bash
# Installs what dashview needs, builds it and opens it: on the given folder or file, or
# with no argument on a demo folder of sample recordings made here.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
if [ $# -eq 0 ]; then
  bash scripts/make-demo.sh demo
  set -- "$PWD/demo"
fi
exec build/src/app/dashview "$@"
