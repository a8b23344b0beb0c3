#!/usr/bin/env bash
# From a fresh Debian machine to the game in its window.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BORAMNIP_BUILD_DIR:-$root/build}"

"$root/scripts/install-deps.sh" play
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBORAMNIP_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target boramnip
exec "$build/game/boramnip"
