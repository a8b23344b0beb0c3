#!/usr/bin/env bash
# Renders the money pictures from their SVG sources in game/assets/icons.
# The PNGs are committed, so building the game needs no renderer; run this
# after editing an SVG. Needs rsvg-convert (Debian: librsvg2-bin), ImageMagick
# (the .ico of the Windows installer) and the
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

# The application icon of the packages, from the wallet picture: the hicolor
# sizes of the Linux menu entry and the Windows installer's .ico.
linux_icons="$icons/../../../packaging/linux/icons"
mkdir -p "$linux_icons"
for size in 64 128 256 512; do
    rsvg-convert --format=png --width="$size" --height="$size" \
        --output="$linux_icons/$size.png" "$icons/wallet.svg"
    echo "packaging/linux/icons/$size.png"
done
ico_parts=()
for size in 16 24 32 48 64 256; do
    rsvg-convert --format=png --width="$size" --height="$size" \
        --output="$linux_icons/.ico-$size.png" "$icons/wallet.svg"
    ico_parts+=("$linux_icons/.ico-$size.png")
done
/usr/bin/convert "${ico_parts[@]}" "$icons/../../../packaging/windows/boramnip.ico"
rm -f "${ico_parts[@]}"
echo "packaging/windows/boramnip.ico"
