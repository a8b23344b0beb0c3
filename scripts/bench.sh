#!/usr/bin/env bash
# Builds the game and its measures in Release (build-bench/) and prints, each
# against the floor measured in the same run:
#   1. one whole frame of every screen, repainting and unchanged, as a ratio
#      to a frame that only fills the drawing surface and presents it
#      (Google Benchmark, SDL's dummy video driver, 1440x900); and whole
#      frames of a question (events, update, draw) with the platform's voice
#      made and "늘 읽어 주기" on but nothing to say, as a ratio to the same
#      frames with no voice (about 1.0);
#   2. process start to the first presented frame, and peak memory, of the
#      game against a program that only opens the same window and fonts and
#      presents once (under Xvfb); and the refusal to start without the
#      assets folder against a bare process start;
#   1b. the records reader over a log of 10,000 sessions against only reading
#      the file's bytes;
#   1c. refusing hostile picture files against reading the bytes the refusal
#      looks at (the header; every chunk's header);
#   1d. reading aloud: the words of a question against copying them, and
#      handing a reading to the speech worker while the dispatcher never
#      answers against copying the reading;
#   1e. the chooser's opening on fifty players (the roster read and checked
#      against their folders) against reading the roster and listing them;
#   3. CPU time the game uses over 10 s without input, on the menu and on a
#      question (under Xvfb).
# Extra arguments go to the frame benchmark, e.g. --benchmark_filter=menu.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-bench"
runs=15          # start-up runs of each program
idle_seconds=10

need() {
    command -v "$1" >/dev/null 2>&1 && return
    echo "bench.sh: $1 is missing; installing $2" >&2
    apt-get install -y "$2" >/dev/null
}
need Xvfb xvfb
need xdpyinfo x11-utils
need xdotool xdotool
need import imagemagick

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DBORAMNIP_BUILD_TESTS=OFF -DBORAMNIP_BUILD_BENCH=ON >/dev/null
cmake --build "$build" --target boramnip boramnip_bench boramnip_first_frame \
    boramnip_startup_floor boramnip_records_bench boramnip_pictures_bench boramnip_speech_bench \
    boramnip_roster_bench

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

echo
echo "== 1. Frames (dummy video driver, 1440x900) =="
"$build/bench/boramnip_bench" --benchmark_min_time=0.2 "$@"

echo
echo "== 1b. Records: 10,000 sessions read and summed up, against reading the bytes =="
"$build/bench/boramnip_records_bench" --benchmark_min_time=0.2

# Runs a Google Benchmark program five times over and prints, for each pair
# "measure floor", the two medians (in the program's unit) and their ratio.
#   median_ratios PROGRAM HEADING "measure floor"...
median_ratios() {
    local program=$1 heading=$2 medians pair what floor a b
    shift 2
    medians=$("$program" --benchmark_min_time=0.1 --benchmark_repetitions=5 \
        --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null |
        awk -F, '$1 ~ /_median"?$/ { gsub(/"/, "", $1); sub(/^BM_/, "", $1); sub(/_median$/, "", $1); print $1 "," $3 }')
    printf '%-40s %10s %10s %8s\n' "$heading" "measure" "floor" "x floor"
    for pair in "$@"; do
        read -r what floor <<<"$pair"
        a=$(printf '%s\n' "$medians" | awk -F, -v n="$what" '$1 == n { print $2 }')
        b=$(printf '%s\n' "$medians" | awk -F, -v n="$floor" '$1 == n { print $2 }')
        [[ -n "$a" && -n "$b" ]] || continue
        printf '%-40s %10.1f %10.1f %8s\n' "$what" "$a" "$b" "$(ratio "$a" "$b")"
    done
}

echo
echo "== 1c. Hostile pictures refused, against reading what the refusal reads =="
median_ratios "$build/bench/boramnip_pictures_bench" "median of five, us" \
    "refuse_huge_claimed_size floor_header_read" "refuse_too_many_chunks floor_chunk_headers_read"

echo
echo "== 1d. Reading aloud: words made and a reading handed over, against copying them =="
median_ratios "$build/bench/boramnip_speech_bench" "median of five, ns" \
    "question_words floor_copy_words" "say_while_dispatcher_hangs floor_copy_reading"

echo
echo "== 1e. The chooser on fifty players, against reading the roster and listing their folders =="
median_ratios "$build/bench/boramnip_roster_bench" "median of five, us" \
    "ChooserOpensOnFiftyPlayers FloorReadRosterAndListFolders"

# ---- a private X server -----------------------------------------------------
display=""
xvfb_pid=""
game_pid=""
cleanup() {
    if [[ -n "$game_pid" ]]; then kill "$game_pid" 2>/dev/null || true; fi
    if [[ -n "$xvfb_pid" ]]; then kill "$xvfb_pid" 2>/dev/null || true; fi
}
trap cleanup EXIT
for n in $(seq 90 130); do
    if [[ ! -e "/tmp/.X11-unix/X$n" && ! -e "/tmp/.X$n-lock" ]]; then
        display=":$n"
        break
    fi
done
[[ -n "$display" ]] || { echo "bench.sh: no free X display number" >&2; exit 1; }
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
    DISPLAY="$display" xdpyinfo >/dev/null 2>&1 && break
    sleep 0.05
done
export DISPLAY="$display"
unset SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Milliseconds from just before the program starts (bash's own clock, no
# process in between) to the present it reports on stdout.
first_frame_ms() {
    local start line
    start=$EPOCHREALTIME
    line=$("$@" | grep '^first_frame_ns ')
    awk -v s="$start" -v ns="${line#first_frame_ns }" 'BEGIN { printf "%.1f\n", (ns / 1e6) - s * 1000 }'
}
peak_kb() { /usr/bin/time -f '%M' "$@" 2>&1 >/dev/null | tail -n 1; }

echo
echo "== 2. Start-up under Xvfb (median of $runs runs each, taken in turns) =="
game_ms=()
floor_ms=()
for _ in $(seq "$runs"); do
    game_ms+=("$(first_frame_ms "$build/bench/boramnip_first_frame")")
    floor_ms+=("$(first_frame_ms "$build/bench/boramnip_startup_floor")")
done
game_start=$(printf '%s\n' "${game_ms[@]}" | median)
floor_start=$(printf '%s\n' "${floor_ms[@]}" | median)
game_kb=$(for _ in 1 2 3; do peak_kb "$build/bench/boramnip_first_frame"; done | median)
floor_kb=$(for _ in 1 2 3; do peak_kb "$build/bench/boramnip_startup_floor"; done | median)
printf '%-40s %10s %10s %8s\n' "" "game" "floor" "x floor"
printf '%-40s %10s %10s %8s\n' "start to first frame, ms" "$game_start" "$floor_start" \
    "$(ratio "$game_start" "$floor_start")"
printf '%-40s %10s %10s %8s\n' "peak RSS at the first frame, KB" "$game_kb" "$floor_kb" \
    "$(ratio "$game_kb" "$floor_kb")"

# The program without its assets folder: from start to its exit with the
# message, against starting and ending a bare process (/bin/true).
no_assets=$(mktemp -d)
cp "$build/game/boramnip" "$no_assets/boramnip"
exit_ms() {
    local start
    start=$EPOCHREALTIME
    "$@" >/dev/null 2>&1 || true
    awk -v s="$start" -v e="$EPOCHREALTIME" 'BEGIN { printf "%.2f\n", (e - s) * 1000 }'
}
refusal_ms=()
bare_ms=()
for _ in $(seq "$runs"); do
    refusal_ms+=("$(DISPLAY= SDL_VIDEODRIVER=dummy exit_ms "$no_assets/boramnip")")
    bare_ms+=("$(exit_ms /bin/true)")
done
refusal_start=$(printf '%s\n' "${refusal_ms[@]}" | median)
bare_start=$(printf '%s\n' "${bare_ms[@]}" | median)
rm -rf "$no_assets"
printf '%-40s %10s %10s %8s\n' "no assets: start to exit, ms" "$refusal_start" "$bare_start" \
    "$(ratio "$refusal_start" "$bare_start")"

echo
echo "== 3. Idle under Xvfb: the game itself, ${idle_seconds} s without input =="
# CPU seconds (user + system) the process has used so far.
cpu_seconds() {
    awk -v hz="$(getconf CLK_TCK)" '{ sub(/^.*\) /, ""); print ($12 + $13) / hz }' "/proc/$1/stat"
}
idle_percent() {
    local before after
    before=$(cpu_seconds "$1")
    sleep "$idle_seconds"
    after=$(cpu_seconds "$1")
    awk -v a="$before" -v b="$after" -v t="$idle_seconds" 'BEGIN { printf "%.2f", (b - a) / t * 100 }'
}
# One pixel of the window, as "r,g,b".
window_pixel() {
    import -window "$1" png:- 2>/dev/null |
        /usr/bin/convert - -format '%[fx:int(255*p{'"$2"','"$3"'}.r)],%[fx:int(255*p{'"$2"','"$3"'}.g)],%[fx:int(255*p{'"$2"','"$3"'}.b)]' info:
}

log_dir=$(mktemp -d)
rss_file="$log_dir/rss"
# The real game; its session row goes beside the build, into build-bench/shared.
/usr/bin/time -f '%M' -o "$rss_file" "$build/game/boramnip" >/dev/null &
time_pid=$!
for _ in $(seq 100); do
    game_pid=$(pgrep -P "$time_pid" -x boramnip || true)
    [[ -n "$game_pid" ]] && break
    sleep 0.05
done
window=$(timeout 10 xdotool search --sync --onlyvisible --pid "$game_pid" | head -n 1)
# The window is mapped before its first frame: wait for the menu's background.
for _ in $(seq 100); do
    [[ "$(window_pixel "$window" 5 5)" == "248,250,246" ]] && break
    sleep 0.1
done
sleep 1
menu_idle=$(idle_percent "$game_pid")
xdotool key --delay 0 space
# The board's left border shows once the question is up.
on_question=no
for _ in $(seq 50); do
    if [[ "$(window_pixel "$window" 161 216)" == "164,192,152" ]]; then
        on_question=yes
        break
    fi
    sleep 0.1
done
sleep 1
question_idle=$(idle_percent "$game_pid")
# SDL turns SIGTERM into the window's close request: the game ends normally.
kill -TERM "$game_pid"
wait "$time_pid" || true
game_pid=""
printf '%-40s %10s\n' "menu, % of one core" "$menu_idle"
printf '%-40s %10s   (question reached: %s)\n' "question, % of one core" "$question_idle" "$on_question"
printf '%-40s %10s   (floor program at its first frame: %s)\n' \
    "peak RSS over the whole run, KB" "$(cat "$rss_file")" "$floor_kb"
rm -rf "$log_dir"
