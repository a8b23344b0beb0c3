#!/usr/bin/env bash
# From a fresh Debian machine to the whole test suite passing. Every step
# runs even when an earlier one failed, and the run ends with a summary of
# each step, passed or failed, and its time.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BORAMNIP_TEST_BUILD_DIR:-$root/build-test}"
cd "$root"

steps=()
failed=0

# step NAME COMMAND...: runs the command, noting its outcome and time.
step() {
    local name=$1 start status
    shift
    echo "== $name"
    start=$SECONDS
    # Not in an if: there errexit would be off inside the step as well.
    set +e
    (
        set -e
        "$@"
    )
    local rc=$?
    set -e
    if [ "$rc" = 0 ]; then status=passed; else status=FAILED; failed=1; fi
    steps+=("$(printf '%-8s %6ss  %s' "$status" "$((SECONDS - start))" "$name")")
}

skipped() { echo "skipped ($1=1)"; }

summary() {
    echo
    echo "== summary"
    printf '%s\n' "${steps[@]}"
    if [ "$failed" = 0 ]; then echo "all steps passed"; else echo "some steps FAILED"; fi
}
trap summary EXIT

format_check() { git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run -Werror; }
native_build() {
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
    cmake --build "$build"
}
unit_tests() { ctest --test-dir "$build" --output-on-failure -j "$(nproc)"; }
deb_package() {
    if [ "${BORAMNIP_SKIP_DEB:-0}" = 1 ]; then skipped BORAMNIP_SKIP_DEB; else "$root/scripts/deb.sh"; fi
}
browser_tests() {
    if [ "${BORAMNIP_SKIP_WEB:-0}" = 1 ]; then skipped BORAMNIP_SKIP_WEB; return; fi
    "$root/scripts/web-test.sh"
    # Skipped among the unit tests on a machine that had no Chromium yet.
    echo "== the desktop records report in Chromium"
    ctest --test-dir "$build" -R '^records_report_browser_test$' --output-on-failure
}
windows_tests() {
    if [ "${BORAMNIP_SKIP_WINDOWS:-0}" = 1 ]; then skipped BORAMNIP_SKIP_WINDOWS; return; fi
    BORAMNIP_LINUX_GAME="${BORAMNIP_LINUX_GAME:-$build/game/boramnip}" "$root/scripts/windows.sh"
}

step "packages" "$root/scripts/install-deps.sh" test
step "formatting" format_check
step "native build" native_build
step "unit tests" unit_tests
step "soak and fault tests under ASan and UBSan" "$root/scripts/soak.sh"
step "fuzzers (${BORAMNIP_FUZZ_SECONDS:-15} s each)" \
    "$root/tests/fuzz/run_fuzzers.sh" "${BORAMNIP_FUZZ_SECONDS:-15}"
step "Debian package" deb_package
step "browser tests" browser_tests
step "Windows build and tests under Wine" windows_tests

exit "$failed"
