# shellcheck shell=bash
# Shared steps of the package tests: the program started in a private X
# display, its window, its menu and first question checked on screenshots,
# and the log it leaves. Sourced, not run.
#
#   wc_count_colour FILE R,G,B W H X Y   pixels of exactly that colour in the region
#   wc_menu_text_shown FILE     the menu's title line is drawn (the game's font was opened)
#   wc_board_has_pictures FILE  the board shows coloured money pictures
#   wc_play_once DIR COMMAND... the program's window, menu and first question
#   check_stopped_log FILE ANSWERS   (tests/lib/session_log_check.sh)
#
# Needs Xvfb, xdotool, xwininfo (x11-utils), ImageMagick and python3.

wc_here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=../lib/game_window.sh
. "$wc_here/../lib/game_window.sh"
# shellcheck source=../lib/session_log_check.sh
. "$wc_here/../lib/session_log_check.sh"
readonly WC_BLACK="48,50,62" # COLORS.BLACK: the menu title

wc_count_colour() {
    local file="$1" colour="$2" w="$3" h="$4" x="$5" y="$6"
    "$GW_CONVERT" "$file" -crop "${w}x${h}+${x}+${y}" +repage \
        -fill white +opaque "rgb($colour)" -fill black -opaque "rgb($colour)" \
        -format '%[fx:int(w*h*(1-mean)+0.5)]' info: 2>/dev/null
}

# The title line "보람닢" centred near y 120 on the plain background. With
# no system font reachable, text appears only when the game's own font was
# found.
wc_menu_text_shown() {
    gw_shot "$1" || return 1
    [ "$(gw_pixel "$1" 5 5)" = "$GW_BACKGROUND" ] || return 1
    [ "$(wc_count_colour "$1" "$WC_BLACK" 1440 100 0 60)" -gt 300 ]
}

# The first questions count money: the notes and coins are the only
# saturated colours inside the board.
wc_board_has_pictures() {
    local sat
    sat="$("$GW_CONVERT" "$1" -crop 1064x132+188+150 +repage -colorspace HSL \
        -channel G -separate -format '%[fx:maxima]' info: 2>/dev/null)"
    awk -v s="${sat:-0}" 'BEGIN { exit !(s > 0.3) }'
}

# Starts the program (the command given), checks its window, its menu and
# the first question's board with the money pictures, and closes it as a
# user does. Screenshots go to DIR. Fails with a message on stderr.
#   wc_play_once DIR COMMAND...
wc_play_once() {
    local dir="$1"
    shift
    local pid size
    gw_start_display "$dir" || { echo "Xvfb did not start" >&2; return 1; }
    "$@" >"$dir/program.out" 2>&1 &
    pid=$!
    if ! gw_wait_for 90 gw_find_window; then
        echo "no window titled $GW_TITLE (output: $(head -c 400 "$dir/program.out"))" >&2
        kill "$pid" 2>/dev/null
        gw_stop_display
        return 1
    fi
    size="$(gw_window_size)"
    local problem=""
    if [ "$size" != "1440x900" ]; then
        problem="window is $size, not 1440x900"
    elif ! gw_wait_for 60 wc_menu_text_shown "$dir/menu.png"; then
        problem="no menu title (see $dir/menu.png)"
    else
        echo "-- window $GW_WINDOW is 1440x900 and shows the menu title"
        gw_press space
        if ! gw_wait_for 60 gw_board_frame_shown "$dir/board.png"; then
            problem="no board frame at (160,130) after Space (see $dir/board.png)"
        elif ! wc_board_has_pictures "$dir/board.png"; then
            problem="the board shows no money pictures (see $dir/board.png)"
        else
            echo "-- Space started a game; the board shows the money pictures"
        fi
    fi
    gw_close_and_wait "$pid" || problem="${problem:-the close request did not end it}"
    gw_stop_display
    [ -z "$problem" ] || { echo "$problem" >&2; return 1; }
    [ "$GW_EXIT_STATUS" -eq 0 ] || { echo "exit status $GW_EXIT_STATUS after the close request" >&2; return 1; }
    echo "-- the close request ended it with exit status 0"
}
