#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer on) and runs each for a bounded time, starting
# from its checked-in seed corpus. New inputs go to a scratch corpus in the
# build folder, never into the checked-in one; a crash stops the script with
# the failing input under <build>/fuzz-artifacts/ (copy it to the target's
# corpus folder once fixed, so it stays a regression input).
#
#   tests/fuzz/run_fuzzers.sh [seconds per target (20)] [build folder]
# Needs: clang, libclang-rt-14-dev (apt-get install clang libclang-rt-14-dev).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
seconds=${1:-20}
build=${2:-$root/build-fuzz}
targets=(fuzz_json_text fuzz_csv_field fuzz_wrap_text fuzz_page_input fuzz_session_log_reader
         fuzz_picture_load fuzz_player_name)

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DBORAMNIP_SANITIZE=ON -DBORAMNIP_FUZZ=ON >/dev/null
cmake --build "$build" --target "${targets[@]}"

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export LSAN_OPTIONS=suppressions=$here/lsan.supp
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

mkdir -p "$build/fuzz-artifacts"
status=0
for target in "${targets[@]}"; do
    work=$build/fuzz-corpus/$target
    mkdir -p "$work"
    log=$build/fuzz-artifacts/$target.log
    # Pictures need room for a whole small PNG (the game's smallest is 10 kB).
    case $target in
        fuzz_picture_load) max_len=16384 ;;
        *) max_len=4096 ;;
    esac
    echo "== $target: ${seconds}s"
    if "$build/tests/fuzz/$target" -max_total_time="$seconds" -max_len="$max_len" \
        -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$build/fuzz-artifacts/$target-" \
        "$work" "$here/corpus/$target" >"$log" 2>&1; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
        rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
        echo "   ok: $runs executions ($rate a second), corpus $(ls "$work" | wc -l) inputs"
    else
        echo "   FAILED, see $log"
        tail -40 "$log"
        status=1
    fi
done
exit $status
