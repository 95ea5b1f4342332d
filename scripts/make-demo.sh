#!/usr/bin/env bash
# Makes a demo folder of short sample recordings named as the camera names them (event,
# normal and parking), and a camera settings record. Needs the tools of build/.
set -euo pipefail
cd "$(dirname "$0")/.."
folder=${1:-demo}
tools=${DASHVIEW_TOOLS:-build/tools}
mkdir -p "$folder"

record() {
  local name=$1
  shift
  [ -s "$folder/$name.avi" ] && return
  "$tools/make-recording" -o "$folder/$name.avi" --size 320x180 --seconds 12 "$@"
}

record evt0_20261215_081502_F_0001 --event 8 --gsensor-rate 5
record evt1_20261215_083010_F_0002 --event 4 --no-fix 0,1,2,3
record man0_20261215_090000_F_0003 --event 6
record inf0_20261215_091500_F_0004 --seconds 30
record inf0_20261215_092500_F_0005 --south --west --position 33.8688,151.2093
record inf1_20261215_093500_F_0006 --index none
record moe0_20261215_120000_F_0007 --seconds 8 --no-fix ''
record moe0_20261215_130000_F_0008 --seconds 8 --index none --truncate 30000
[ -s "$folder/setup.cfg" ] || "$tools/make-setup-record" -o "$folder/setup.cfg"
