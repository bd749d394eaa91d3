#!/usr/bin/env bash
# The GIF benchmark: installs Debian's gifsicle when it is missing, builds,
# and runs bench_gif (split and assemble 300 frames of 640x480 against
# gifsicle and a plain copy).
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v gifsicle >/dev/null 2>&1; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends gifsicle
fi
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target bench_gif >/dev/null
exec build/bench/bench_gif
