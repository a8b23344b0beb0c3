#!/usr/bin/env bash
# From a fresh Debian machine to the whole test suite passing.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BORAMNIP_TEST_BUILD_DIR:-$root/build-test}"

"$root/scripts/install-deps.sh" test

echo "== formatting"
cd "$root"
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run -Werror

echo "== build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$build"

echo "== unit tests"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"

echo "== soak and fault tests under AddressSanitizer and UndefinedBehaviorSanitizer"
"$root/scripts/soak.sh"

echo "== fuzzers (${BORAMNIP_FUZZ_SECONDS:-15} s each, from the checked-in corpora)"
"$root/tests/fuzz/run_fuzzers.sh" "${BORAMNIP_FUZZ_SECONDS:-15}"

echo "== Debian package: lintian, menu entry, the unpacked program"
if [ "${BORAMNIP_SKIP_DEB:-0}" = 1 ]; then
    echo "skipped (BORAMNIP_SKIP_DEB=1)"
else
    "$root/scripts/deb.sh"
fi

echo "== browser tests"
if [ "${BORAMNIP_SKIP_WEB:-0}" = 1 ]; then
    echo "skipped (BORAMNIP_SKIP_WEB=1)"
else
    "$root/scripts/web-test.sh"
    # Skipped among the unit tests on a machine that had no Chromium yet.
    echo "== the desktop records report in Chromium"
    ctest --test-dir "$build" -R '^records_report_browser_test$' --output-on-failure
fi

echo "== Windows build: unit tests under Wine, packed program smoke test, installer"
if [ "${BORAMNIP_SKIP_WINDOWS:-0}" = 1 ]; then
    echo "skipped (BORAMNIP_SKIP_WINDOWS=1)"
else
    BORAMNIP_LINUX_GAME="${BORAMNIP_LINUX_GAME:-$build/game/boramnip}" "$root/scripts/windows.sh"
fi
