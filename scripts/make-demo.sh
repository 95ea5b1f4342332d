#!/usr/bin/env bash
# Makes a demo folder of recordings named as the camera names them.
set -euo pipefail
folder=${1:-demo}
mkdir -p "$folder"
for name in evt0_20261215_081502_F_0001 evt1_20261215_083010_F_0002 man0_20261215_090000_F_0003 \
            inf0_20261215_091500_F_0004 inf0_20261215_092500_F_0005 inf1_20261215_093500_F_0006 \
            moe0_20261215_120000_F_0007 moe0_20261215_130000_F_0008; do
  [ -e "$folder/$name.avi" ] || : > "$folder/$name.avi"
done
