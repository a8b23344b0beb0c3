#!/usr/bin/env bash
# The soak, fault and session log tests under AddressSanitizer and UndefinedBehaviorSanitizer
# (the "asan" CMake preset, clang).
#
#   scripts/soak.sh           short soak, fault tests
#   scripts/soak.sh --long    also 1000 whole games (BORAMNIP_SOAK_GAMES to
#                             change), with resident memory at the end within
#                             10% of its value after the first 10 games
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
long=0
if [[ "${1:-}" == "--long" ]]; then
    long=1
fi

cmake --preset asan >/dev/null
cmake --build --preset asan --target soak_test faults_test boramnip faults_program \
    session_logger_test session_time_test session_log_files_test session_log_folder_test read_aloud_test speech_orders_test
# Reading aloud through speech-dispatcher, when the build has it.
speech_test=0
if cmake --build --preset asan --target help | grep -q '^speech_dispatcher_test:'; then
    cmake --build --preset asan --target speech_dispatcher_test
    speech_test=1
fi

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export LSAN_OPTIONS=suppressions=$root/tests/fuzz/lsan.supp
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

build=$root/build-asan
"$build/tests/faults_test"
"$build/tests/session_logger_test"
"$build/tests/session_time_test"
"$build/tests/session_log_files_test"
"$build/tests/session_log_folder_test"
"$build/tests/read_aloud_test"
"$build/tests/speech_orders_test"
if [[ $speech_test == 1 ]]; then
    # Full stacks, so that libspeechd's own leak is known by its name.
    LSAN_OPTIONS=$LSAN_OPTIONS:fast_unwind_on_malloc=0 "$build/tests/speech_dispatcher_test"
fi
if [[ $long == 1 ]]; then
    BORAMNIP_SOAK_GAMES=${BORAMNIP_SOAK_GAMES:-1000} "$build/tests/soak_test"
else
    "$build/tests/soak_test" --gtest_filter=-*LongRun*
fi
