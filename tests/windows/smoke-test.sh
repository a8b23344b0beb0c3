#!/usr/bin/env bash
# Plays the start of one game in a virtual X display and checks what a
# player would see and what the log keeps:
#   - the window opens at 1440 x 900 under its Korean title;
#   - Space on the menu starts a game, and the board's frame starts at
#     (160, 130);
#   - Space again answers, and the header bar shows it (a right answer's
#     toast, or a wrong one's kind heading over the count);
#   - a close request (WM_DELETE_WINDOW, as from the title bar's X) ends the
#     program with exit status 0;
#   - the session CSV holds the header once and one "stopped" row, every
#     line ending CR LF.
#
# Usage: smoke-test.sh [--compare-with LINUX_GAME] GAME
#   GAME is boramnip.exe (run through Wine) or the Linux program; either
#   must have its assets folder beside it. With --compare-with, the same
#   steps run with the Linux program too and both CSV files must be equal
#   byte for byte once every digit is masked.
#   With BORAMNIP_SMOKE_SHOTS set to a folder, the board and answer
#   screenshots are kept there.
#
# Needs Xvfb, xdotool, ImageMagick, xwininfo (x11-utils), python3 and, for
# an .exe, Wine ($WINE, default /usr/lib/wine/wine64; $WINEPREFIX is used
# as set, and its wineserver is stopped before and after the run, so no
# other Wine program may use that prefix meanwhile).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"

compare_with=""
if [ "${1:-}" = "--compare-with" ]; then
    compare_with="$2"
    shift 2
fi
if [ $# -ne 1 ]; then
    echo "usage: $0 [--compare-with LINUX_GAME] GAME" >&2
    exit 2
fi
game="$1"

# shellcheck source=../lib/game_window.sh
. "$here/../lib/game_window.sh"
# shellcheck source=../lib/session_log_check.sh
. "$here/../lib/session_log_check.sh"

scratch="$(mktemp -d "${TMPDIR:-/tmp}/boramnip-smoke.XXXXXX")"
game_pid=""
cleanup() {
    if [ -n "$game_pid" ]; then kill "$game_pid" 2>/dev/null || true; fi
    gw_stop_display
    rm -rf "$scratch"
}
trap cleanup EXIT

fail() {
    echo "smoke test FAILED ($label): $*" >&2
    exit 1
}
note() { echo "-- $label: $*"; }

shot() { gw_shot "$scratch/$label-shot.png"; }

# The header bar across the top of the 1440x900 window: an answer shows
# its toast there (a right one) or the count's kind heading where the
# question's instruction was (a wrong one); either way the band changes.
header_band() {
    "$GW_CONVERT" "$1" -crop 1400x96+20+16 +repage rgb:- | md5sum
}

answer_shown() {
    shot || return 1
    [ "$(header_band "$scratch/$label-shot.png")" != "$(header_band "$scratch/$label-board.png")" ]
}

# Runs the steps with one program; leaves its CSV in $scratch/$label.csv.
run_game() {
    label="$1"
    local program="$2"
    local family="$scratch/$label-family"
    # The portable layout: the program in game/, its log in shared/ beside it.
    mkdir -p "$family/game"
    cp "$program" "$family/game/"
    cp -r "$(dirname "$program")/assets" "$family/game/"
    local copy
    copy="$family/game/$(basename "$program")"

    gw_start_display "$scratch" || fail "Xvfb did not start"
    if [[ "$program" == *.exe ]]; then
        # Wine's desktop takes its size from the display its server started
        # with: a server left running from a run without this display would
        # report a 1024 x 768 desktop, so it is stopped first.
        wineserver -k 2>/dev/null || true
        "${WINE:-/usr/lib/wine/wine64}" "$copy" >"$scratch/$label-out.txt" 2>&1 &
    else
        "$copy" >"$scratch/$label-out.txt" 2>&1 &
    fi
    game_pid=$!

    gw_wait_for 90 gw_find_window || fail "no window titled $GW_TITLE"
    local size
    size="$(gw_window_size)"
    [ "$size" = "1440x900" ] || fail "window is $size, not 1440x900"
    note "window $GW_WINDOW is 1440x900"

    shot || fail "no screenshot of the menu"
    gw_press space
    gw_wait_for 60 gw_board_frame_shown "$scratch/$label-shot.png" ||
        fail "no board frame at (160,130) after Space"
    note "Space started a game; the board's frame is at (160,130)"
    cp "$scratch/$label-shot.png" "$scratch/$label-board.png"

    gw_press space
    gw_wait_for 60 answer_shown || fail "the answer did not show"
    note "the answer shows in the header bar"
    if [ -n "${BORAMNIP_SMOKE_SHOTS:-}" ]; then
        mkdir -p "$BORAMNIP_SMOKE_SHOTS"
        cp "$scratch/$label-board.png" "$BORAMNIP_SMOKE_SHOTS/$label-board.png"
        cp "$scratch/$label-shot.png" "$BORAMNIP_SMOKE_SHOTS/$label-answer.png"
    fi

    gw_close_and_wait "$game_pid" || fail "the close request did not end it"
    game_pid=""
    [ "$GW_EXIT_STATUS" -eq 0 ] || fail "exit status $GW_EXIT_STATUS after the close request"
    note "the close request ended it with exit status 0"
    if [[ "$program" == *.exe ]]; then
        wineserver -k 2>/dev/null || true
    fi
    gw_stop_display

    local csv="$family/shared/session_logs/kestro_67_boramnip_sessions.csv"
    check_stopped_log "$csv" 1 || fail "the session log (see above)"
    note "the log holds the header once and one stopped row, CR LF"
    cp "$csv" "$scratch/$label.csv"
}

run_game game "$game"
if [ -n "$compare_with" ]; then
    run_game linux "$compare_with"
    label="compare"
    cmp <(tr '0-9' '0' <"$scratch/game.csv") <(tr '0-9' '0' <"$scratch/linux.csv") ||
        fail "the CSV differs in form from the Linux program's"
    note "the CSV has the Linux program's form byte for byte"
fi
echo "smoke test passed"
