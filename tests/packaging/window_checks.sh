# shellcheck shell=bash
# Shared steps of the package tests: a private X display, the game's window
# found by its title, and what a screenshot of it must show. Sourced, not run.
#
#   wc_start_display DIR        Xvfb at 1600x1000 (the game's window is then
#                               1440x900); sets DISPLAY; its log in DIR
#   wc_stop_display
#   wc_wait_for SECONDS CMD...  polls CMD until it succeeds
#   wc_find_window              sets WC_WINDOW to the visible window titled 보람닢
#   wc_window_size              "WxH" of WC_WINDOW
#   wc_shot FILE                screenshot of WC_WINDOW
#   wc_count_colour FILE R,G,B W H X Y   pixels of exactly that colour in the region
#   wc_menu_text_shown FILE     the menu's title line is drawn (the game's font was opened)
#   wc_board_frame_shown FILE   the question board's frame is at (160, 130)
#   wc_board_has_pictures FILE  the board shows coloured money pictures
#   wc_close_window             the window manager's close request to WC_WINDOW
#
# Needs Xvfb, xdotool, xwininfo (x11-utils), ImageMagick and python3.

wc_here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
readonly WC_TITLE="보람닢"
readonly WC_CONVERT=/usr/bin/convert # the first convert on PATH may be something else
readonly WC_BLACK="48,50,62"         # COLORS.BLACK: the menu title
readonly WC_BACKGROUND="248,250,246" # COLORS.BACKGROUND
readonly WC_BORDER="164,192,152"     # COLORS.PANEL_BORDER: the board's frame
WC_XVFB_PID=""
WC_WINDOW=""

wc_wait_for() {
    local seconds="$1"
    shift
    local until=$((SECONDS + seconds))
    while ! "$@"; do
        [ $SECONDS -lt "$until" ] || return 1
        sleep 0.2
    done
}

wc_start_display() {
    local fd_file="$1/display"
    rm -f "$fd_file"
    Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$fd_file" >"$1/xvfb.log" 2>&1 &
    WC_XVFB_PID=$!
    wc_wait_for 20 test -s "$fd_file" || return 1
    DISPLAY=":$(head -n1 "$fd_file")"
    export DISPLAY
}

wc_stop_display() {
    if [ -n "$WC_XVFB_PID" ]; then
        kill "$WC_XVFB_PID" 2>/dev/null || true
        wait "$WC_XVFB_PID" 2>/dev/null || true
    fi
    WC_XVFB_PID=""
}

# xdotool's own name match does not handle Hangul, so titles are compared here.
wc_find_window() {
    local id
    for id in $(xdotool search --onlyvisible --name . 2>/dev/null); do
        if [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$WC_TITLE" ]; then
            WC_WINDOW="$id"
            return 0
        fi
    done
    return 1
}

wc_window_size() {
    xwininfo -id "$WC_WINDOW" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'
}

wc_shot() {
    import -window "$WC_WINDOW" "png:$1" 2>/dev/null
}

wc_count_colour() {
    local file="$1" colour="$2" w="$3" h="$4" x="$5" y="$6"
    "$WC_CONVERT" "$file" -crop "${w}x${h}+${x}+${y}" +repage \
        -fill white +opaque "rgb($colour)" -fill black -opaque "rgb($colour)" \
        -format '%[fx:int(w*h*(1-mean)+0.5)]' info: 2>/dev/null
}

wc_pixel() {
    "$WC_CONVERT" "$1" -format "%[fx:int(255*p{$2,$3}.r+0.5)],%[fx:int(255*p{$2,$3}.g+0.5)],%[fx:int(255*p{$2,$3}.b+0.5)]" info: 2>/dev/null
}

# The title line "보람닢" centred near y 120 on the plain background. With
# no system font reachable, text appears only when the game's own font was
# found.
wc_menu_text_shown() {
    wc_shot "$1" || return 1
    [ "$(wc_pixel "$1" 5 5)" = "$WC_BACKGROUND" ] || return 1
    [ "$(wc_count_colour "$1" "$WC_BLACK" 1440 100 0 60)" -gt 300 ]
}

wc_board_frame_shown() {
    wc_shot "$1" || return 1
    [ "$(wc_pixel "$1" 720 130)" = "$WC_BORDER" ] && [ "$(wc_pixel "$1" 720 129)" = "$WC_BACKGROUND" ] &&
        [ "$(wc_pixel "$1" 160 200)" = "$WC_BORDER" ] && [ "$(wc_pixel "$1" 159 200)" = "$WC_BACKGROUND" ]
}

# The first questions count money: the notes and coins are the only
# saturated colours inside the board.
wc_board_has_pictures() {
    local sat
    sat="$("$WC_CONVERT" "$1" -crop 1064x132+188+150 +repage -colorspace HSL \
        -channel G -separate -format '%[fx:maxima]' info: 2>/dev/null)"
    awk -v s="${sat:-0}" 'BEGIN { exit !(s > 0.3) }'
}

wc_press() {
    xdotool windowfocus --sync "$WC_WINDOW" 2>/dev/null || xdotool windowfocus "$WC_WINDOW" 2>/dev/null || true
    xdotool key "$1"
}

wc_close_window() {
    python3 "$wc_here/../windows/send_close_request.py" "$WC_WINDOW"
}

# Starts the program (the command given), checks its window, its menu and
# the first question's board with the money pictures, and closes it as a
# user does. Screenshots go to DIR. Fails with a message on stderr.
#   wc_play_once DIR COMMAND...
wc_play_once() {
    local dir="$1"
    shift
    local pid status=0 size
    wc_start_display "$dir" || { echo "Xvfb did not start" >&2; return 1; }
    "$@" >"$dir/program.out" 2>&1 &
    pid=$!
    if ! wc_wait_for 90 wc_find_window; then
        echo "no window titled $WC_TITLE (output: $(head -c 400 "$dir/program.out"))" >&2
        kill "$pid" 2>/dev/null
        wc_stop_display
        return 1
    fi
    size="$(wc_window_size)"
    local problem=""
    if [ "$size" != "1440x900" ]; then
        problem="window is $size, not 1440x900"
    elif ! wc_wait_for 20 wc_menu_text_shown "$dir/menu.png"; then
        problem="no menu title (see $dir/menu.png)"
    else
        echo "-- window $WC_WINDOW is 1440x900 and shows the menu title"
        wc_press space
        if ! wc_wait_for 20 wc_board_frame_shown "$dir/board.png"; then
            problem="no board frame at (160,130) after Space (see $dir/board.png)"
        elif ! wc_board_has_pictures "$dir/board.png"; then
            problem="the board shows no money pictures (see $dir/board.png)"
        else
            echo "-- Space started a game; the board shows the money pictures"
        fi
    fi
    wc_close_window || problem="${problem:-could not send the close request}"
    local waited=0
    while kill -0 "$pid" 2>/dev/null; do
        if [ $waited -ge 300 ]; then
            kill "$pid" 2>/dev/null
            problem="${problem:-still running 30 s after the close request}"
            break
        fi
        sleep 0.1
        waited=$((waited + 1))
    done
    wait "$pid" || status=$?
    wc_stop_display
    [ -z "$problem" ] || { echo "$problem" >&2; return 1; }
    [ "$status" -eq 0 ] || { echo "exit status $status after the close request" >&2; return 1; }
    echo "-- the close request ended it with exit status 0"
}

# The session log holds the header and exactly one "stopped" row, CR LF.
#   wc_check_log FILE
wc_check_log() {
    local csv="$1"
    [ -f "$csv" ] || { echo "no session log at $csv" >&2; return 1; }
    local lines crlf
    lines="$(tr -cd '\n' <"$csv" | wc -c)"
    crlf="$(grep -c $'\r$' "$csv" || true)"
    if [ "$lines" -ne 2 ] || [ "$crlf" -ne 2 ]; then
        echo "$csv: $lines lines ($crlf with CR LF), not the header and one row" >&2
        return 1
    fi
    grep -q '^kestro_67_boramnip,stopped,' "$csv" || {
        echo "$csv: no stopped row: $(sed -n 2p "$csv")" >&2
        return 1
    }
}
