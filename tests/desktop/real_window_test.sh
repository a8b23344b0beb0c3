#!/usr/bin/env bash
# Plays the built game in a real X window: its own Xvfb at 1920x1080 (so the
# window is 1440x900), input through xdotool, screenshots through import, and
# the pixels of each screenshot compared with the screen geometry. A log of
# twelve sessions is in place before the start: R shows it on the records
# screen and writes the report beside it, which is opened in Chromium
# (records_checks.sh). After the window is closed the session log is checked:
# the twelve rows as they were, then the two sessions played.
#
# usage: real_window_test.sh GAME_BINARY CLOSE_WINDOW WORK_DIR [SHOT_DIR]
#   SHOT_DIR (or $BORAMNIP_SHOT_DIR) receives the screenshots worth looking at;
#   default WORK_DIR/shots.
#   $BORAMNIP_EXTRA_LEVELS: further levels to play after the first (default 0),
#   e.g. 6 to reach the make-amount questions of level 7.
# Exit status: 0 passed, 1 failed, 77 skipped (no Xvfb).

set -u
export LC_ALL=C

if [ $# -lt 3 ]; then
    echo "usage: $0 GAME_BINARY CLOSE_WINDOW WORK_DIR [SHOT_DIR]" >&2
    exit 2
fi
GAME_BIN=$1
CLOSE_WINDOW=$2
WORK_ROOT=$3
SHOT_DIR=${4:-${BORAMNIP_SHOT_DIR:-$WORK_ROOT/shots}}
EXTRA_LEVELS=${BORAMNIP_EXTRA_LEVELS:-0}
CONVERT=/usr/bin/convert  # the first convert on PATH may be something else

fail() {
    echo "FAIL: $*" >&2
    [ -n "${CUR_SHOT:-}" ] && [ -f "$CUR_SHOT" ] && cp "$CUR_SHOT" "$SHOT_DIR/failed.png" &&
        echo "      last screenshot: $SHOT_DIR/failed.png" >&2
    [ -n "${RUN:-}" ] && echo "      run folder kept: $RUN" >&2
    KEEP_RUN=1
    exit 1
}
note() { echo "  $*"; }
# shellcheck source=records_checks.sh
source "$(dirname "$0")/records_checks.sh"

# --- tools ---------------------------------------------------------------
need_tools() {
    local missing=()
    command -v Xvfb >/dev/null || missing+=(xvfb)
    command -v xdotool >/dev/null || missing+=(xdotool)
    command -v import >/dev/null && [ -x "$CONVERT" ] || missing+=(imagemagick)
    if [ ${#missing[@]} -gt 0 ] && [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null; then
        echo "installing ${missing[*]}"
        DEBIAN_FRONTEND=noninteractive timeout 300 apt-get install -y --no-install-recommends \
            "${missing[@]}" >/dev/null 2>&1 || true
    fi
    if ! command -v Xvfb >/dev/null; then
        echo "SKIP: Xvfb is not installed (package xvfb)"
        exit 77
    fi
    command -v xdotool >/dev/null || fail "xdotool is not installed"
    command -v import >/dev/null && [ -x "$CONVERT" ] || fail "ImageMagick is not installed"
    [ -x "$GAME_BIN" ] || fail "no game program at $GAME_BIN"
    [ -x "$CLOSE_WINDOW" ] || fail "no close_window program at $CLOSE_WINDOW"
}

# --- processes -----------------------------------------------------------
XVFB_PID=
GAME_PID=
KEEP_RUN=0
cleanup() {
    [ -n "$GAME_PID" ] && kill -KILL "$GAME_PID" 2>/dev/null
    [ -n "$XVFB_PID" ] && kill -TERM "$XVFB_PID" 2>/dev/null
    [ -n "$XVFB_PID" ] && wait "$XVFB_PID" 2>/dev/null
    [ "$KEEP_RUN" = 0 ] && [ -n "${RUN:-}" ] && rm -rf "$RUN"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

now_ms() { echo $((${EPOCHREALTIME/./} / 1000)); }

start_xvfb() {
    local n deadline
    for n in 90 91 92 93 94 95 96 97 98 99; do
        [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
        Xvfb ":$n" -screen 0 1920x1080x24 -nolisten tcp >"$RUN/xvfb.log" 2>&1 &
        XVFB_PID=$!
        deadline=$(($(now_ms) + 5000))
        while [ "$(now_ms)" -lt "$deadline" ] && kill -0 "$XVFB_PID" 2>/dev/null; do
            # The lock file names the server that owns the display: ours,
            # not one that was already there without a lock of its own.
            if [ "$(tr -d ' \n' <"/tmp/.X$n-lock" 2>/dev/null)" = "$XVFB_PID" ] &&
                DISPLAY=":$n" xdotool getdisplaygeometry >/dev/null 2>&1; then
                export DISPLAY=":$n"
                return 0
            fi
            sleep 0.05
        done
        kill -TERM "$XVFB_PID" 2>/dev/null
        wait "$XVFB_PID" 2>/dev/null
        XVFB_PID=
    done
    fail "could not start Xvfb on any display :90..:99 (see $RUN/xvfb.log)"
}

# --- measuring a screenshot ----------------------------------------------
BG="248,250,246"
BLACK="48,50,62"
DARK_GRAY="106,110,128"
PANEL_BORDER="164,192,152"
SUCCESS="36,112,60"
ERROR="178,58,58"
ACCENT="250,191,96"
HEADER="63,106,54"
PRIMARY="47,107,58"

# Boxes measured on every screenshot: the bounding box of the pixels of exactly
# one palette colour within a region. Antialiased text and rounded corners
# blend at their edges, but strokes and straight edges keep the exact colour.
#   name            colour        region x y w h
BOX_SPECS=(
    "menu_title     $BLACK        0 60 1440 100"
    "menu_subtitle  $DARK_GRAY    0 170 1440 60"
    "menu_start     $PRIMARY      0 340 1440 165"
    "menu_players_btn $PRIMARY    0 510 490 120"
    "menu_guide_btn $PRIMARY      490 510 460 120"
    "menu_records_btn $PRIMARY    950 510 490 120"
    "menu_always_read_btn $PRIMARY 0 645 1440 125"
    "menu_press_i   $DARK_GRAY    0 785 1440 40"
    "menu_records   $DARK_GRAY    0 828 1440 50"
    "records_title  $BLACK        0 0 1440 95"
    "records_bars   $HEADER       0 200 1440 600"
    "guide_title    $BLACK        0 0 1440 84"
    "guide_text     $BLACK        30 60 560 790"
    "guide_footer   $DARK_GRAY    0 850 1440 50"
    "header         $PANEL_BORDER 0 0 1440 120"
    "header_center  $HEADER       0 0 1440 120"
    "board          $PANEL_BORDER 0 120 1440 195"
    "opt0           $PANEL_BORDER 0 325 1285 121"
    "opt1           $PANEL_BORDER 0 464 1285 121"
    "opt2           $PANEL_BORDER 0 603 1285 121"
    "opt3           $PANEL_BORDER 0 742 1285 121"
    "ring           $ACCENT       0 0 1440 900"
    "toast_ok       $SUCCESS      0 0 1440 125"
    "toast_err      $ERROR        0 0 1440 125"
    "next_button    $HEADER       1285 300 155 600"
    "end_title      $SUCCESS      0 300 1440 105"
    "end_summary    $BLACK        0 405 1440 55"
    "end_hint       $DARK_GRAY    0 515 1440 55"
    "end_buttons    $PRIMARY      0 590 1440 120"
    "narrow_options $PANEL_BORDER 556 70 344 350"
    "narrow_board   $PANEL_BORDER 0 70 540 350"
)
PROBES=("5,5" "1435,895")

declare -A BOX PIX
SIZE=
CUR_SHOT=

# Takes a screenshot of the window into $1 and measures it with one convert.
shoot() {
    CUR_SHOT=$1
    import -window "$WIN" "$CUR_SHOT" 2>/dev/null || return 1
    local args=("$CUR_SHOT") fmt='%w %h' box name colour p
    for p in "${PROBES[@]}"; do
        fmt+=" %[fx:int(255*p{$p}.r+0.5)],%[fx:int(255*p{$p}.g+0.5)],%[fx:int(255*p{$p}.b+0.5)]"
    done
    args+=(-format "$fmt\n" -write info:)
    for box in "${BOX_SPECS[@]}"; do
        read -r name colour rx ry rw rh <<<"$box"
        args+=("(" -clone 0 -crop "${rw}x${rh}+${rx}+${ry}" +repage
            -fill white +opaque "rgb($colour)" -fill black -opaque "rgb($colour)"
            -bordercolor white -border 1 -format '%@\n' -write info: +delete ")")
    done
    local out
    out=$("$CONVERT" "${args[@]}" null: 2>/dev/null) || return 1
    local lines
    mapfile -t lines <<<"$out"
    read -r w h rest <<<"${lines[0]}"
    SIZE="$w $h"
    local i=0
    for p in $rest; do
        PIX[${PROBES[$i]}]=$p
        i=$((i + 1))
    done
    i=1
    local bw bh bx by
    for box in "${BOX_SPECS[@]}"; do
        read -r name colour rx ry rw rh <<<"$box"
        IFS='x+' read -r bw bh bx by <<<"${lines[$i]}"
        if [ "${bw:-0}" -eq 0 ]; then
            BOX[$name]=none
        else
            BOX[$name]="$((bx - 1 + rx)) $((by - 1 + ry)) $bw $bh"
        fi
        i=$((i + 1))
    done
}

has() { [ "${BOX[$1]}" != none ]; }
box_is() { [ "${BOX[$1]}" = "$2" ]; }
top_of() {
    local x y w h
    read -r x y w h <<<"${BOX[$1]}"
    echo "$y"
}
# Twice the centre, to stay in integers: a box from x to x+w-1 is centred at
# x + (w-1)/2.
centre2() {
    local x y w h
    read -r x y w h <<<"${BOX[$1]}"
    echo "$((2 * x + w - 1)) $((2 * y + h - 1))"
}
near() { local d=$(($1 - $2)); [ "${d#-}" -le "$3" ]; }
veiled() {
    # White at alpha 215 over the background gives about (254,254,253); the
    # end of the game (alpha 225) a touch lighter still.
    local r g b
    IFS=, read -r r g b <<<"${PIX[5,5]}"
    [ "$r" -ge 252 ] && [ "$g" -ge 252 ] && [ "$b" -ge 252 ]
}

# --- screen states (predicates on the current measurements) ---------------
on_menu() {
    has menu_title && has menu_start && ! has board && ! has records_bars && [ "${PIX[5,5]}" = "$BG" ]
}
on_guide() { has guide_title && has guide_footer && ! has board && ! has records_bars; }
on_question() {
    has board && has opt3 && has ring && ! has toast_ok && ! has toast_err && ! has next_button
}
# A right answer's toast, or a wrong one's count waiting on its "다음".
on_feedback() { has board && { has toast_ok || has toast_err || has next_button; }; }
on_level_complete() { veiled && has end_title && ! has board; }
after_feedback() { on_question || on_level_complete; }
ring_at() {
    local i=$1 y=$((328 + 139 * $1 - 6))
    box_is ring "154 $y 1132 127"
}
bottom_of() {
    local x y w h
    read -r x y w h <<<"${BOX[$1]}"
    echo $((y + h - 1))
}
guide_bottom_is() { has guide_text && [ "$(bottom_of guide_text)" -eq "$1" ]; }
guide_bottom_above() { has guide_text && [ "$(bottom_of guide_text)" -lt "$1" ]; }
game_exited() { ! kill -0 "$GAME_PID" 2>/dev/null; }

describe() {
    local s="size $SIZE; corner ${PIX[5,5]}" name
    for name in board opt0 ring toast_ok toast_err next_button menu_title guide_title end_title guide_text; do
        s+="; $name ${BOX[$name]}"
    done
    echo "$s"
}

# Polls screenshots until the predicate holds; no fixed sleeps.
wait_until() {
    local what=$1 pred=$2 timeout_ms=${3:-30000}
    local deadline=$(($(now_ms) + timeout_ms))
    while :; do
        if [ "$pred" = exited ]; then
            game_exited && return 0
        else
            game_exited && fail "the game ended while waiting for: $what"
            if shoot "$RUN/current.png" && eval "$pred"; then
                return 0
            fi
        fi
        [ "$(now_ms)" -ge "$deadline" ] &&
            fail "timed out after ${timeout_ms} ms waiting for: $what ($(describe))"
        sleep 0.02
    done
}

# --- checks of a screen ----------------------------------------------------
check() {
    local what=$1
    shift
    "$@" || fail "$what (measured: $(describe))"
    CHECKS=$((CHECKS + 1))
}
centred_x() {
    has "$1" || return 1
    local c2 cy2
    read -r c2 cy2 <<<"$(centre2 "$1")"
    near "$c2" 1440 "$2"
}
centred_at() {
    has "$1" || return 1
    local cx2 cy2
    read -r cx2 cy2 <<<"$(centre2 "$1")"
    near "$cx2" $((2 * $2)) "$4" && near "$cy2" $((2 * $3)) "$5"
}

check_menu() {
    check "window is 1440x900" [ "$SIZE" = "1440 900" ]
    check "menu background is BACKGROUND" [ "${PIX[5,5]}" = "$BG" ]
    # Text boxes are centred; the ink may sit a few pixels off its box.
    local name
    for name in menu_title menu_subtitle menu_start menu_press_i menu_records; do
        check "$name centred at x 720" centred_x "$name" 6
    done
    check "menu title centred at y 120" centred_at menu_title 720 120 6 20
    check "menu subtitle centred at y 200" centred_at menu_subtitle 720 200 6 20
    check "start button centred at (720, 423)" centred_at menu_start 720 423 2 2
    check "players button centred at (260, 571)" centred_at menu_players_btn 260 571 2 2
    check "guide button centred at (720, 571)" centred_at menu_guide_btn 720 571 2 2
    check "records button centred at (1180, 571)" centred_at menu_records_btn 1180 571 2 2
    check "늘 읽어 주기 button centred at (720, 707)" centred_at menu_always_read_btn 720 707 2 2
    check "records hint centred at y 850" centred_at menu_records 720 850 6 20
    check "nothing of the play screen on the menu" eval '! has header && ! has ring'
}

GUIDE_BOTTOM0=
check_guide() {
    check "guide title centred at (720, 54)" centred_at guide_title 720 54 6 20
    check "guide footer centred at (720, 874)" centred_at guide_footer 720 874 6 20
    check "guide text starts near y 110" eval 'has guide_text && near $(top_of guide_text) 118 10'
    check "guide text starts at x 42" eval 'has guide_text && near ${BOX[guide_text]%% *} 44 4'
    GUIDE_BOTTOM0=$(bottom_of guide_text)
}
# One notch of the wheel moves every line up by one line step: at least the
# 24 pixels of the layout, at most a generous line of the small font.
GUIDE_STEP=
check_guide_step() {
    GUIDE_STEP=$((GUIDE_BOTTOM0 - $(bottom_of guide_text)))
    check "one wheel notch scrolls the guide by one line (moved $GUIDE_STEP px)" \
        eval '[ "$GUIDE_STEP" -ge 24 ] && [ "$GUIDE_STEP" -le 60 ]'
}

check_question() {
    check "header bar at (20,16) size 1400x96" box_is header "20 16 1400 96"
    check "header centre line centred at x 720" centred_at header_center 720 64 6 20
    check "board border at (160,130) size 1120x172" box_is board "160 130 1120 172"
    local i
    for i in 0 1 2 3; do
        check "option $i border at (160,$((328 + 139 * i))) size 1120x115" \
            box_is "opt$i" "160 $((328 + 139 * i)) 1120 115"
    done
}

# The open session's first answers so far, "right wrong", as the logger's
# journal holds its row (written with each first answer, before its toast
# shows); "0 0" before the first.
journal_answers() {
    local journal line
    journal=$(ls -t "$RUN/shared/session_logs"/kestro_67_boramnip.*.journal 2>/dev/null | head -n 1)
    line=$([ -n "$journal" ] && tr -d '\r' <"$journal" | grep '^kestro_67_boramnip,' | tail -n 1)
    if [ -n "$line" ]; then awk -F, '{print $8, $9}' <<<"$line"; else echo "0 0"; fi
}

# Answers of the level on screen: all of them, and the first answers among
# them (a question answered wrongly comes back once, which no row counts).
FEEDBACK_KIND=
SESSION_RIGHT=0
SESSION_WRONG=0
LEVEL_ANSWERS=0
LEVEL_RIGHT=0
LEVEL_WRONG=0
check_feedback() {
    local name right wrong
    if has toast_ok; then name=toast_ok; elif has toast_err; then name=toast_err; else name=next_button; fi
    check "only one toast colour" eval '! has toast_ok || ! has toast_err'
    check "no toast over a wrong answer's count" eval '! has toast_err'
    if [ "$name" = next_button ]; then
        check "the count's 다음 beside the options" box_is next_button "1294 328 132 310"
    else
        check "toast over the header bar, centred at (720, 64)" centred_at "$name" 720 64 1 1
    fi
    check "board still shown" box_is board "160 130 1120 172"
    FEEDBACK_KIND=$([ "$name" = toast_ok ] && echo right || echo wrong)
    read -r right wrong <<<"$(journal_answers)"
    if [ $((right + wrong)) -gt $((SESSION_RIGHT + SESSION_WRONG)) ]; then
        check "the toast says what the row counts" \
            [ "$FEEDBACK_KIND" = "$([ "$right" -gt "$SESSION_RIGHT" ] && echo right || echo wrong)" ]
        LEVEL_RIGHT=$((LEVEL_RIGHT + right - SESSION_RIGHT))
        LEVEL_WRONG=$((LEVEL_WRONG + wrong - SESSION_WRONG))
        ANSWERS=$((ANSWERS + 1))
    fi
    SESSION_RIGHT=$right
    SESSION_WRONG=$wrong
    LEVEL_ANSWERS=$((LEVEL_ANSWERS + 1))
}
new_session() { SESSION_RIGHT=0 SESSION_WRONG=0 LEVEL_ANSWERS=0 LEVEL_RIGHT=0 LEVEL_WRONG=0; }

# After an answer's toast: a right answer has moved on by then; a wrong one's
# count waits for the player (and takes a press once the toast is gone), so
# a press on the board, which answers nothing, goes on.
go_on() {
    wait_until "the toast to end" '! has toast_ok && ! has toast_err'
    if [ "$FEEDBACK_KIND" = wrong ]; then
        check "the count waits for its 다음" has next_button
        xdotool mousemove --window "$WIN" 720 200 click 1
    fi
}
# The rest of the level with Space: its five questions and, once each, the
# ones answered wrongly.
finish_level() {
    while [ "$LEVEL_ANSWERS" -lt $((5 + LEVEL_WRONG)) ]; do
        send key:space
        wait_until "feedback" on_feedback
        check_feedback
        save_shot feedback
        go_on
    done
}
# On from a level's end: its first choice is the level again after two or
# fewer right, and after every fourth level going on asks about a rest
# first, whose first choice goes on.
LEVEL_NO=1
next_level() {
    send key:space
    if [ "$LEVEL_RIGHT" -gt 2 ]; then
        [ $((LEVEL_NO % 4)) = 0 ] && send key:space
        LEVEL_NO=$((LEVEL_NO + 1))
    fi
    LEVEL_ANSWERS=0 LEVEL_RIGHT=0 LEVEL_WRONG=0
}

check_level_complete() {
    local r g b
    IFS=, read -r r g b <<<"${PIX[5,5]}"
    # Source-over of white at 215/255 on (248,250,246).
    check "veil over the background is (254,254,253) +-1, got ${PIX[5,5]}" eval \
        'near $r 254 1 && near $g 254 1 && near $b 253 1'
    check "veil covers the whole screen" [ "${PIX[1435,895]}" = "${PIX[5,5]}" ]
    check "level title centred at (720, 370)" centred_at end_title 720 370 6 20
    check "score line centred at (720, 430)" centred_at end_summary 720 430 6 20
    # The two choices as buttons under the score, the one Space takes
    # framed by the focus ring, at the left.
    check "the first choice framed under the score" eval '[ "$(top_of ring)" -gt 560 ] && has ring'
    check "no play screen under the veil" eval '! has header && ! has board'
}

# --- screenshots kept --------------------------------------------------------
save_shot() {
    local name=$1
    case $name in
    feedback) name=feedback_$FEEDBACK_KIND ;;
    question) name=question_$(question_kind) ;;
    esac
    [ -f "$SHOT_DIR/$name.png" ] && return 0  # keep the first of a kind
    cp "$CUR_SHOT" "$SHOT_DIR/$name.png"
}
# Counting questions show money pictures on the board; make-amount questions
# show only text there, so the board holds no saturated colour.
question_kind() {
    local sat
    sat=$("$CONVERT" "$CUR_SHOT" -crop 1064x132+188+150 +repage -colorspace HSL \
        -channel G -separate -format '%[fx:maxima]' info: 2>/dev/null)
    if awk -v s="${sat:-1}" 'BEGIN { exit !(s > 0.3) }'; then echo counting; else echo make_amount; fi
}

# The window at 900x420: a short wide stage (1200x560) drawn at 0.75, its
# options' column from x 561 and its board left of it, all inside.
on_short_wide() {
    [ "$SIZE" = "900 420" ] && has narrow_options && has narrow_board || return 1
    local x y w h
    read -r x y w h <<<"${BOX[narrow_options]}"
    # Drawn for its new shape, not the old picture cut short.
    [ "$x" -ge 555 ] && [ "$h" -ge 320 ]
}
check_short_wide() {
    local x y w h
    read -r x y w h <<<"${BOX[narrow_options]}"
    check "the options right of the board ($x)" [ "$x" -ge 555 ]
    check "the options wholly inside the window" eval '[ $((x + w)) -le 900 ] && [ $((y + h)) -le 420 ]'
    check "the four options span the column's height ($y..$((y + h)))" eval '[ "$h" -ge 320 ] && [ "$y" -le 80 ]'
    read -r x y w h <<<"${BOX[narrow_board]}"
    check "the board on the left ($x..$((x + w)))" eval '[ "$x" -le 15 ] && [ $((x + w)) -le 560 ]'
}

# --- input -------------------------------------------------------------------
send() {
    local tok arg
    for tok in "$@"; do
        arg=${tok#*:}
        case $tok in
        none) ;;
        # Keys of one token go 40 ms apart: X11 clients take a release and a
        # press of the same key within a few milliseconds for auto-repeat.
        key:*) xdotool key --delay 40 ${arg//,/ } ;;
        click:*) xdotool mousemove --window "$WIN" ${arg/,/ } click 1 ;;
        # A player looks before pressing: a new question takes no press in
        # its first moments (a second where the last answer was).
        settle) sleep 1.2 ;;
        resize:*) xdotool windowsize "$WIN" ${arg/,/ } ;;
        wheel:*) xdotool mousemove --window "$WIN" 720 450 click "$arg" ;;
        close) "$CLOSE_WINDOW" "$WIN" || fail "close_window could not reach window $WIN" ;;
        go_on) go_on ;;
        new_session) new_session ;;
        finish_level) finish_level ;;
        next_level) next_level ;;
        *) fail "unknown input $tok" ;;
        esac
    done
}

# Option centres in window coordinates.
OPT_X=720
opt_y() { echo $((328 + 139 * $1 + 57)); }

# --- the steps ---------------------------------------------------------------
# Each step: input(s) | screen to wait for | checks on that screenshot | name
# to keep the screenshot by. Inputs: key:K[,K...], click:X,Y (window
# coordinates), wheel:4|5, close (the window manager's close request), none;
# go_on (past an answer's toast and, after a wrong one, its count),
# finish_level (the level's remaining answers), next_level (on from its end).
STEPS=(
    "none               | on_menu                                  | check_menu           | menu"
    "key:r              | on_records                               | check_records        | records"
    "key:Escape         | on_menu && records_log_unchanged         | check_menu           | -"
    # The menu's buttons by the mouse: the guide, the records.
    "click:720,571      | on_guide                                 | check_guide          | -"
    "key:Escape         | on_menu                                  | check_menu           | -"
    "click:1180,571     | on_records                               | check_records        | -"
    "key:Escape         | on_menu && records_log_unchanged         | check_menu           | -"
    "key:i              | on_guide                                 | check_guide          | guide"
    "wheel:5            | guide_bottom_above \$GUIDE_BOTTOM0       | check_guide_step     | -"
    "wheel:4            | guide_bottom_is \$GUIDE_BOTTOM0          | -                    | -"
    # At the top the wheel stops: up then down lands one line down again.
    "wheel:4 wheel:5    | guide_bottom_is \$((GUIDE_BOTTOM0 - GUIDE_STEP)) | -            | guide_scrolled"
    "key:Escape         | on_menu                                  | check_menu           | -"
    "key:Return         | on_question && ring_at 0                 | check_question       | question"
    "key:Down           | on_question && ring_at 1                 | check_question       | focus_moved"
    "key:Down,Down      | on_question && ring_at 3                 | -                    | -"
    # At the bottom the focus stays: down then up lands on the third option.
    "key:Down,Up        | on_question && ring_at 2                 | -                    | -"
    "key:space          | on_feedback && ring_at 2                 | check_feedback       | feedback"
    "go_on              | on_question && ring_at 0                 | check_question       | -"
    # A pointer answer leaves the focus ring where the keyboard left it.
    "settle click:$OPT_X,$(opt_y 3) | on_feedback && ring_at 0     | check_feedback       | feedback"
    "go_on              | on_question                              | -                    | question"
    "key:Return         | on_feedback                              | check_feedback       | feedback"
    "go_on              | on_question                              | -                    | -"
    "settle click:$OPT_X,$(opt_y 1) | on_feedback                  | check_feedback       | feedback"
    "go_on              | on_question                              | -                    | -"
    "settle click:$OPT_X,$(opt_y 2) | on_feedback                  | check_feedback       | feedback"
    "go_on finish_level | on_level_complete                        | check_level_complete | level_complete"
    # A press anywhere takes the end's first choice: on, or the level again.
    "click:720,455      | on_question                              | check_question       | question"
    "extra_levels       | -                                        | -                    | -"
    # Escape ends the first session; a new game opens the second, which the
    # window close ends in the middle of its first feedback.
    "key:Escape         | on_menu                                  | check_menu           | -"
    "new_session key:Return | on_question                          | -                    | -"
    # Short and wide, the window draws the phone-on-its-side layout: the
    # board on the left, the four options wholly in the right-hand column.
    "resize:900,420     | on_short_wide                            | check_short_wide     | short_wide"
    "resize:1440,900    | on_question                              | check_question       | -"
    "key:space          | on_feedback                              | check_feedback       | -"
    "close              | exited                                   | -                    | -"
)

play_extra_levels() {
    local level
    LEVEL_NO=$([ "$LEVEL_RIGHT" -gt 2 ] && echo 2 || echo 1)
    LEVEL_ANSWERS=0 LEVEL_RIGHT=0 LEVEL_WRONG=0
    for ((level = 0; level < EXTRA_LEVELS; level++)); do
        while [ "$LEVEL_ANSWERS" -lt $((5 + LEVEL_WRONG)) ]; do
            send key:space
            wait_until "feedback" on_feedback
            check_feedback
            save_shot feedback
            go_on
            wait_until "next question or end of level" after_feedback
            if on_question; then save_shot question; fi
        done
        wait_until "the level's end after its questions" on_level_complete
        next_level
        wait_until "the next level's first question" on_question
        save_shot question
    done
}

trim() { local s=$1; s=${s#"${s%%[![:space:]]*}"}; echo "${s%"${s##*[![:space:]]}"}"; }

run_steps() {
    local row input wait checks keep
    for row in "${STEPS[@]}"; do
        IFS='|' read -r input wait checks keep <<<"$row"
        input=$(trim "$input")
        wait=$(trim "$wait")
        checks=$(trim "$checks")
        keep=$(trim "$keep")
        if [ "$input" = extra_levels ]; then
            play_extra_levels
            continue
        fi
        [ "$input" != - ] && send $input
        if [ "$wait" != - ]; then
            wait_until "$wait (after $input)" "$wait"
        fi
        [ "$checks" != - ] && $checks
        [ "$keep" != - ] && save_shot "$keep"
        note "ok: $input -> $wait"
    done
}

# --- the session log -----------------------------------------------------
check_csv() {
    local csv="$RUN/shared/session_logs/kestro_67_boramnip_sessions.csv"
    [ -f "$csv" ] || fail "no session log at $csv"
    local header="game,status,started_at,ended_at,duration_seconds,language,levels_cleared,correct_actions,wrong_actions,hints_used,restarts,score"
    local crs lfs bare last
    crs=$(tr -cd '\r' <"$csv" | wc -c)
    lfs=$(tr -cd '\n' <"$csv" | wc -c)
    bare=$(grep -cv $'\r$' "$csv")
    last=$(tail -c 2 "$csv" | od -An -tx1 | tr -d ' \n')
    check "every line of the log ends with CR LF ($crs CR, $lfs LF, $bare without CR, ends $last)" \
        eval '[ "$crs" -eq "$lfs" ] && [ "$bare" -eq 0 ] && [ "$last" = 0d0a ]'
    local lines
    mapfile -t lines < <(tr -d '\r' <"$csv")
    local kept=${#RECORDS_SESSIONS[@]}
    printf '  log: %s\n' "${lines[@]:$((kept + 1))}"
    check "log header is the first line" [ "${lines[0]}" = "$header" ]
    check "log header written once" [ "$(grep -c '^game,status,' "$csv")" -eq 1 ]
    check "the log's first $kept rows are as they were" \
        cmp -s "$RECORDS_FIXTURE" <(head -c "$(stat -c %s "$RECORDS_FIXTURE")" "$csv")
    # The Escape of the first game and the window close of the second.
    check "two session rows after the $kept, got $((${#lines[@]} - 1 - kept))" \
        [ "${#lines[@]}" -eq $((kept + 3)) ]
    local expect_answers=("$ANSWERS_FIRST_GAME" 1) i f
    for i in $((kept + 1)) $((kept + 2)); do
        IFS=, read -r -a f <<<"${lines[$i]}"
        local row="row $i '${lines[$i]}'"
        check "$row has 12 columns" [ "${#f[@]}" -eq 12 ]
        check "$row is this game's" [ "${f[0]}" = kestro_67_boramnip ]
        check "$row has status stopped" [ "${f[1]}" = stopped ]
        check "$row has local date-times" eval \
            "[[ '${f[2]}' =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}\$ ]] && [[ '${f[3]}' =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}\$ ]]"
        check "$row has a whole duration within the run" eval "[[ '${f[4]}' =~ ^[0-9]+\$ ]] && [ '${f[4]}' -le 600 ]"
        check "$row has language ko" [ "${f[5]}" = ko ]
        check "$row counts ${expect_answers[$((i - kept - 1))]} answers" \
            [ $((f[7] + f[8])) -eq "${expect_answers[$((i - kept - 1))]}" ]
        check "$row: score equals correct answers, other counters 0" eval \
            "[ '${f[11]}' = '${f[7]}' ] && [ '${f[6]}' = 0 ] && [ '${f[9]}' = 0 ] && [ '${f[10]}' = 0 ]"
    done
}

# --- a second player -----------------------------------------------------------
# The game once more on the same folder: "사람 바꾸기" (P), "새로 오신 분", a
# name typed with the keyboard (Latin letters: the test machine has no input
# method), one answer, the window closed. Their row goes to a folder of their
# own beside the log; the first player's log keeps its rows.
wait_for_file_text() {
    local file=$1 text=$2 what=$3 i
    for i in $(seq 100); do
        grep -q "$text" "$file" 2>/dev/null && return 0
        game_exited && fail "the game ended while waiting for $what"
        sleep 0.1
    done
    fail "no $what in $file"
}

second_player_run() {
    local logs="$RUN/shared/session_logs"
    local roster="$logs/kestro_67_boramnip_players.csv"
    local before
    before=$(cat "$logs/kestro_67_boramnip_sessions.csv")
    HOME="$RUN/home" XDG_DATA_HOME="$RUN/home/.local/share" SDL_VIDEODRIVER=x11 \
        "$RUN/game/boramnip" >"$RUN/game2.stdout" 2>"$RUN/game2.stderr" &
    GAME_PID=$!
    WIN=$(timeout 60 xdotool search --sync --onlyvisible --pid "$GAME_PID" 2>/dev/null | head -n 1)
    [ -n "$WIN" ] || fail "no window of the game's second run"
    sleep 1
    xdotool key --delay 80 p Down Return
    sleep 0.5
    xdotool type --delay 80 Anna
    xdotool key --delay 80 Return
    wait_for_file_text "$roster" Anna "the new player in the roster"
    sleep 0.5
    xdotool key --delay 80 Return
    sleep 1.5
    xdotool key --delay 80 space
    sleep 1
    "$CLOSE_WINDOW" "$WIN" || fail "close_window could not reach window $WIN"
    wait "$GAME_PID"
    status=$?
    GAME_PID=
    check "the second run exits with status 0 (got $status)" [ "$status" -eq 0 ]
    local theirs="$logs/kestro_67_boramnip_players/2/kestro_67_boramnip_sessions.csv"
    check "the second player's log is in their own folder" [ -f "$theirs" ]
    local lines f
    mapfile -t lines < <(tr -d '\r' <"$theirs")
    printf '  their log: %s\n' "${lines[@]}"
    check "their log has the header and one row" [ "${#lines[@]}" -eq 2 ]
    IFS=, read -r -a f <<<"${lines[1]}"
    check "their row has 12 columns, stopped, one answer" eval \
        "[ '${#f[@]}' -eq 12 ] && [ '${f[1]}' = stopped ] && [ \$((${f[7]:-0} + ${f[8]:-0})) -eq 1 ]"
    check "the first player's log is as it was" [ "$(cat "$logs/kestro_67_boramnip_sessions.csv")" = "$before" ]
    check "the roster lists both players" eval "[ \$(grep -c . '$roster') -ge 3 ]"
}

# --- main --------------------------------------------------------------------
need_tools
mkdir -p "$WORK_ROOT" "$SHOT_DIR" || fail "cannot create $WORK_ROOT or $SHOT_DIR"
RUN=$(mktemp -d "$WORK_ROOT/run.XXXXXX") || fail "cannot create a run folder in $WORK_ROOT"
# The game finds its pictures beside itself and writes its log to
# ../shared/session_logs from there: a private copy keeps the log fresh.
mkdir -p "$RUN/game" "$RUN/home"
cp "$GAME_BIN" "$RUN/game/boramnip" && cp -r "$(dirname "$GAME_BIN")/assets" "$RUN/game/assets" ||
    fail "cannot copy the game and its assets into $RUN/game"
SHOT_NAMES=(menu records records_report guide guide_scrolled question_counting question_make_amount focus_moved
    feedback_right feedback_wrong level_complete failed)
for f in "${SHOT_NAMES[@]}"; do rm -f "$SHOT_DIR/$f.png"; done

place_records_log "$RUN/shared/session_logs"
T0=$(now_ms)
start_xvfb
note "Xvfb on $DISPLAY"

HOME="$RUN/home" XDG_DATA_HOME="$RUN/home/.local/share" SDL_VIDEODRIVER=x11 \
    "$RUN/game/boramnip" >"$RUN/game.stdout" 2>"$RUN/game.stderr" &
GAME_PID=$!
WIN=$(timeout 60 xdotool search --sync --onlyvisible --pid "$GAME_PID" 2>/dev/null | head -n 1)
[ -n "$WIN" ] || fail "no visible window of the game within 10 s (stderr: $(head -c 500 "$RUN/game.stderr"))"
note "window $WIN"

CHECKS=0
ANSWERS=0
run_steps
# First answers: the ones a row counts.
ANSWERS_FIRST_GAME=$((ANSWERS - 1))

wait "$GAME_PID"
status=$?
GAME_PID=
check "the game exits with status 0 after the window close (got $status)" [ "$status" -eq 0 ]
check "the game printed its banner" grep -q '보람닢' "$RUN/game.stdout"
if [ -s "$RUN/game.stderr" ]; then
    note "game stderr: $(head -c 300 "$RUN/game.stderr")"
fi
check_csv
second_player_run

echo "PASS: $CHECKS checks, $ANSWERS answers, $(($(now_ms) - T0)) ms; screenshots in $SHOT_DIR"
