# shellcheck shell=bash
# The game's window in a private X display, for the tests that start the
# program as a player does (the Debian package, the Windows build and its
# installer under Wine). Sourced, not run.
#
#   gw_wait_for SECONDS CMD...  polls CMD until it succeeds
#   gw_start_display DIR        Xvfb at 1600x1000 (the game's window is then
#                               1440x900); sets DISPLAY; its log in DIR
#   gw_stop_display
#   gw_find_window              sets GW_WINDOW to the visible window titled 보람닢
#   gw_window_size              "WxH" of GW_WINDOW
#   gw_shot FILE                screenshot of GW_WINDOW
#   gw_pixel FILE X Y           "R,G,B" of one pixel
#   gw_board_frame_shown FILE   a new screenshot shows the question board's frame at (160, 130)
#   gw_press KEY                the key, sent to GW_WINDOW
#   gw_close_and_wait PID       the window manager's close request to GW_WINDOW, then
#                               up to 30 s for PID to end; its exit status in GW_EXIT_STATUS
#
# Needs Xvfb, xdotool, xwininfo (x11-utils), ImageMagick and python3.

gw_here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
readonly GW_TITLE="보람닢"
readonly GW_CONVERT=/usr/bin/convert # the first convert on PATH may be something else
readonly GW_BACKGROUND="248,250,246" # COLORS.BACKGROUND
readonly GW_BORDER="164,192,152"     # COLORS.PANEL_BORDER: the board's frame
GW_XVFB_PID=""
GW_WINDOW=""
GW_EXIT_STATUS=""

gw_wait_for() {
    local seconds="$1"
    shift
    local until=$((SECONDS + seconds))
    while ! "$@"; do
        [ $SECONDS -lt "$until" ] || return 1
        sleep 0.2
    done
}

gw_start_display() {
    local fd_file="$1/display"
    rm -f "$fd_file"
    Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$fd_file" >"$1/xvfb.log" 2>&1 &
    GW_XVFB_PID=$!
    gw_wait_for 60 test -s "$fd_file" || return 1
    DISPLAY=":$(head -n1 "$fd_file")"
    export DISPLAY
}

gw_stop_display() {
    if [ -n "$GW_XVFB_PID" ]; then
        kill "$GW_XVFB_PID" 2>/dev/null || true
        wait "$GW_XVFB_PID" 2>/dev/null || true
    fi
    GW_XVFB_PID=""
}

# xdotool's own name match does not handle Hangul, so titles are compared here.
gw_find_window() {
    local id
    for id in $(xdotool search --onlyvisible --name . 2>/dev/null); do
        if [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$GW_TITLE" ]; then
            GW_WINDOW="$id"
            return 0
        fi
    done
    return 1
}

gw_window_size() {
    xwininfo -id "$GW_WINDOW" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'
}

gw_shot() {
    import -window "$GW_WINDOW" "png:$1" 2>/dev/null
}

gw_pixel() {
    "$GW_CONVERT" "$1" -format "%[fx:int(255*p{$2,$3}.r+0.5)],%[fx:int(255*p{$2,$3}.g+0.5)],%[fx:int(255*p{$2,$3}.b+0.5)]" info: 2>/dev/null
}

# The board's frame: its top edge at y = 130 and its left edge at x = 160,
# each with the background just outside. (The corner itself is rounded.)
gw_board_frame_shown() {
    gw_shot "$1" || return 1
    [ "$(gw_pixel "$1" 720 130)" = "$GW_BORDER" ] && [ "$(gw_pixel "$1" 720 129)" = "$GW_BACKGROUND" ] &&
        [ "$(gw_pixel "$1" 160 200)" = "$GW_BORDER" ] && [ "$(gw_pixel "$1" 159 200)" = "$GW_BACKGROUND" ]
}

gw_press() {
    xdotool windowfocus --sync "$GW_WINDOW" 2>/dev/null || xdotool windowfocus "$GW_WINDOW" 2>/dev/null || true
    xdotool key "$1"
}

# As the title bar's X does (WM_DELETE_WINDOW). A program still running
# 30 s later is killed; either failure is said on stderr.
gw_close_and_wait() {
    local pid="$1" waited=0 problem=""
    GW_EXIT_STATUS=""
    python3 "$gw_here/../windows/send_close_request.py" "$GW_WINDOW" ||
        problem="could not send the close request"
    while [ -z "$problem" ] && kill -0 "$pid" 2>/dev/null; do
        [ $waited -lt 300 ] || problem="still running 30 s after the close request"
        sleep 0.1
        waited=$((waited + 1))
    done
    if [ -n "$problem" ]; then
        echo "$problem" >&2
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        return 1
    fi
    GW_EXIT_STATUS=0
    wait "$pid" || GW_EXIT_STATUS=$?
}
