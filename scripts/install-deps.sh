#!/usr/bin/env bash
# Installs every Debian 12 package that dashview's build, tests and run need.
# Idempotent: packages already present are left alone.
set -euo pipefail

PACKAGES=(
  # toolchain, and what the Debian package is made with
  build-essential cmake ninja-build pkg-config git dpkg-dev file
  # Qt 6
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev libqt6svg6-dev qt6-svg-dev
  qt6-multimedia-dev qt6-image-formats-plugins qt6-qpa-plugins libqt6svg6
  # what Qt Multimedia plays through (the second decoder)
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-libav
  # FFmpeg 5.1 libraries and the command-line tool
  libavformat-dev libavcodec-dev libavutil-dev libswscale-dev libswresample-dev ffmpeg
  # audio
  libsdl2-dev libasound2-dev
  # subtitles, settings, archives
  libebml-dev libmatroska-dev zlib1g-dev libicu-dev libuchardet-dev libarchive-dev
  # tests
  libgtest-dev libgmock-dev xvfb xauth libgl1-mesa-dri libegl-mesa0 dbus dbus-x11 gpsbabel openssl openbox wmctrl mkvtoolnix
  # the MP4 cameras' GPS is checked against what exiftool reads
  libimage-exiftool-perl
  # the view test unmaps its window as a window manager does
  libxcb1-dev
  # fonts for every interface language
  fonts-dejavu-core fonts-noto-cjk
)

if [ "$(id -u)" -ne 0 ]; then
  echo "install-deps.sh: run as root (it calls apt-get)" >&2
  exit 1
fi

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
