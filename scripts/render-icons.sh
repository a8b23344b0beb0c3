#!/usr/bin/env bash
# Renders the money pictures from their SVG sources in game/assets/icons.
# The PNGs are committed, so building the game needs no renderer; run this
# after editing an SVG. Needs rsvg-convert (Debian: librsvg2-bin) and the
# Nanum fonts (fonts-nanum) for the numerals and Korean names.
set -euo pipefail

icons="$(cd "$(dirname "$0")/../game/assets/icons" && pwd)"

command -v rsvg-convert >/dev/null || {
    echo "rsvg-convert not found: apt-get install librsvg2-bin" >&2
    exit 1
}
[ -n "$(fc-list NanumSquareRound)" ] || {
    echo "NanumSquareRound not found: apt-get install fonts-nanum" >&2
    exit 1
}

for svg in "$icons"/*.svg; do
    png="${svg%.svg}.png"
    rsvg-convert --format=png --output="$png" "$svg"
    echo "$(basename "$png")"
done
