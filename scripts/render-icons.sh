#!/usr/bin/env bash
# Renders the money pictures from their SVG sources in game/assets/icons.
# The PNGs are committed, so building the game needs no renderer; run this
# after editing an SVG. Needs rsvg-convert (Debian: librsvg2-bin), ImageMagick
# (the .ico of the Windows installer), the Nanum fonts (fonts-nanum) for the
# numerals and Korean names, and zopflipng (Debian: zopfli), which stores the
# same pixels in about 30% fewer bytes: the pictures are most of what the
# browser build downloads.
set -euo pipefail

icons="$(cd "$(dirname "$0")/../game/assets/icons" && pwd)"

command -v rsvg-convert >/dev/null || {
    echo "rsvg-convert not found: apt-get install librsvg2-bin" >&2
    exit 1
}
command -v zopflipng >/dev/null || {
    echo "zopflipng not found: apt-get install zopfli" >&2
    exit 1
}
[ -n "$(fc-list NanumSquareRound)" ] || {
    echo "NanumSquareRound not found: apt-get install fonts-nanum" >&2
    exit 1
}

for svg in "$icons"/*.svg; do
    png="${svg%.svg}.png"
    rsvg-convert --format=png --output="$png" "$svg"
    zopflipng -y -m "$png" "$png" >/dev/null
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

# The page's app icons (web/icons, named in web/manifest.webmanifest) are the
# wallet picture: as it is for a plain icon, and on the game's panel colour
# within the middle 80% circle for launchers that cut icons to their own shape
# (a "maskable" icon) and for iOS, which fills transparency with black.
web_icons="$(cd "$icons/../../../web/icons" && pwd)"
wallet_body="$(sed -e '1d' -e '$d' "$icons/wallet.svg")"
# The wallet spans 240 x 220 of its 280 box; inside the safe circle (radius
# 40% of the icon) that needs a 420 box around it.
padded_wallet() {
    cat <<SVG
<svg xmlns="http://www.w3.org/2000/svg" width="$1" height="$1" viewBox="-70 -67 420 420">
  <rect x="-70" y="-67" width="420" height="420" fill="#eef5ea"/>
$wallet_body
</svg>
SVG
}
render_web_icon() {  # size name [padded]
    local out="$web_icons/$2"
    if [ "${3:-}" = padded ]; then
        padded_wallet "$1" | rsvg-convert --format=png --width="$1" --height="$1" \
            --output="$out"
    else
        rsvg-convert --format=png --width="$1" --height="$1" --output="$out" "$icons/wallet.svg"
    fi
    zopflipng -y -m "$out" "$out" >/dev/null
    echo "web/icons/$2"
}
render_web_icon 192 icon-192.png
render_web_icon 512 icon-512.png
render_web_icon 192 icon-maskable-192.png padded
render_web_icon 512 icon-maskable-512.png padded
render_web_icon 180 apple-touch-icon.png padded
