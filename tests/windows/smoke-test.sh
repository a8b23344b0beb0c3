#!/usr/bin/env bash
# Plays the start of one game in a virtual X display and checks what a
# player would see and what the log keeps:
#   - the window opens at 1440 x 900 under its Korean title;
#   - Space on the menu starts a game, and the board's frame starts at
#     (160, 130);
#   - Space again answers, and the right/wrong toast appears at the bottom;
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
#   With BORAMNIP_SMOKE_SHOTS set to a folder, the board and toast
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

readonly TITLE="보람닢"
readonly BORDER="srgb(164,192,152)"     # COLORS.PANEL_BORDER
readonly BACKGROUND="srgb(248,250,246)" # COLORS.BACKGROUND
readonly TOAST_COLOURS="#49AB70|#D75F5F" # COLORS.SUCCESS, COLORS.ERROR
readonly HEADER="game,status,started_at,ended_at,duration_seconds,language,levels_cleared,correct_actions,wrong_actions,hints_used,restarts,score"

scratch="$(mktemp -d "${TMPDIR:-/tmp}/boramnip-smoke.XXXXXX")"
xvfb_pid=""
game_pid=""
cleanup() {
    if [ -n "$game_pid" ]; then kill "$game_pid" 2>/dev/null || true; fi
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
    rm -rf "$scratch"
}
trap cleanup EXIT

fail() {
    echo "smoke test FAILED ($label): $*" >&2
    exit 1
}
note() { echo "-- $label: $*"; }

# Polls a condition for up to `seconds`.
wait_for() {
    local seconds="$1"
    shift
    local until=$((SECONDS + seconds))
    while ! "$@"; do
        [ $SECONDS -lt "$until" ] || return 1
        sleep 0.3
    done
}

start_display() {
    local fd_file="$scratch/display"
    rm -f "$fd_file"
    # Large enough that the game picks its full 1440 x 900 window.
    Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$fd_file" >/dev/null 2>&1 &
    xvfb_pid=$!
    wait_for 20 test -s "$fd_file" || fail "Xvfb did not start"
    DISPLAY=":$(head -n1 "$fd_file")"
    export DISPLAY
}

stop_display() {
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
}

# xdotool's own name match does not handle Hangul, so titles are compared here.
find_window() {
    local id
    for id in $(xdotool search --onlyvisible --name . 2>/dev/null); do
        if [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$TITLE" ]; then
            window="$id"
            return 0
        fi
    done
    return 1
}

shot() {
    import -window "$window" "png:$scratch/$label-shot.png" 2>/dev/null
}

pixel() {
    convert "$scratch/$label-shot.png" -format "%[pixel:p{$1,$2}]" info:
}

# The board's frame: its top edge at y = 130 and its left edge at x = 160,
# each with the background just outside. (The corner itself is rounded.)
board_frame_shown() {
    shot || return 1
    [ "$(pixel 720 130)" = "$BORDER" ] && [ "$(pixel 720 129)" = "$BACKGROUND" ] &&
        [ "$(pixel 160 200)" = "$BORDER" ] && [ "$(pixel 159 200)" = "$BACKGROUND" ]
}

# The toast is centred above the bottom edge; a strip through its middle
# meets its frame and its text. Kept small: the toast shows for 1.2 s only.
toast_pixels() {
    convert "$scratch/$label-shot.png" -crop 80x140+680+760 +repage txt:- |
        grep -cE "$TOAST_COLOURS" || true
}

toast_shown() {
    shot || return 1
    [ "$(toast_pixels)" -gt 20 ]
}

press() {
    xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
    xdotool key "$1"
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

    start_display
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

    wait_for 90 find_window || fail "no window titled $TITLE"
    local size
    size="$(xwininfo -id "$window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')"
    [ "$size" = "1440x900" ] || fail "window is $size, not 1440x900"
    note "window $window is 1440x900"

    shot || fail "no screenshot of the menu"
    [ "$(toast_pixels)" -eq 0 ] || fail "toast colours on the menu"
    press space
    wait_for 20 board_frame_shown || fail "no board frame at (160,130) after Space"
    note "Space started a game; the board's frame is at (160,130)"
    cp "$scratch/$label-shot.png" "$scratch/$label-board.png"

    press space
    wait_for 10 toast_shown || fail "no toast after the answer"
    note "the answer shows the toast"
    if [ -n "${BORAMNIP_SMOKE_SHOTS:-}" ]; then
        mkdir -p "$BORAMNIP_SMOKE_SHOTS"
        cp "$scratch/$label-board.png" "$BORAMNIP_SMOKE_SHOTS/$label-board.png"
        cp "$scratch/$label-shot.png" "$BORAMNIP_SMOKE_SHOTS/$label-toast.png"
    fi

    python3 "$here/send_close_request.py" "$window" || fail "could not send the close request"
    local status=0 waited=0
    while kill -0 "$game_pid" 2>/dev/null; do
        [ $waited -lt 300 ] || fail "still running 30 s after the close request"
        sleep 0.1
        waited=$((waited + 1))
    done
    wait "$game_pid" || status=$?
    game_pid=""
    [ "$status" -eq 0 ] || fail "exit status $status after the close request"
    note "the close request ended it with exit status 0"
    if [[ "$program" == *.exe ]]; then
        wineserver -k 2>/dev/null || true
    fi
    stop_display

    local csv="$family/shared/session_logs/kestro_67_boramnip_sessions.csv"
    [ -f "$csv" ] || fail "no session log at $csv"
    cp "$csv" "$scratch/$label.csv"
    check_csv "$scratch/$label.csv"
}

check_csv() {
    local csv="$1" lines crlf cr
    lines="$(tr -cd '\n' <"$csv" | wc -c)"
    crlf="$(grep -c $'\r$' "$csv" || true)"
    cr="$(tr -cd '\r' <"$csv" | wc -c)"
    [ "$lines" -eq 2 ] || fail "the log has $lines lines, not the header and one row"
    if [ "$crlf" -ne 2 ] || [ "$cr" -ne 2 ]; then
        fail "lines do not all end in exactly CR LF"
    fi
    [ "$(tail -c 2 "$csv" | od -An -c | tr -d ' ')" = '\r\n' ] || fail "last line lacks CR LF"
    [ "$(head -n1 "$csv")" = "$HEADER"$'\r' ] || fail "header differs: $(head -n1 "$csv")"
    local row
    row="$(sed -n 2p "$csv")"
    local stamp='[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}'
    [[ "$row" =~ ^kestro_67_boramnip,stopped,$stamp,$stamp,[0-9]+,ko,0,([01]),([01]),0,0,[01]$'\r'$ ]] ||
        fail "row has an unexpected form: $row"
    [ $((BASH_REMATCH[1] + BASH_REMATCH[2])) -eq 1 ] || fail "one answer was not counted once: $row"
    note "the log holds the header once and one stopped row, CR LF"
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
