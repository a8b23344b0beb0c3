#!/usr/bin/env bash
# The desktop build's records report, written from the fixture log as the
# records screen writes it, opened in Chromium: the same sentence and table
# as the reader gives, nothing fetched, the log unchanged.
#   records_report_browser_test.sh REPORT_PROGRAM WORK_DIR
# Exit status 77 (skipped) without node, Chromium or the browser tests' npm
# packages (scripts/web-test.sh installs them).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$1
work=$2
if ! command -v node >/dev/null || ! { [ -n "${BORAMNIP_CHROMIUM:-}" ] || command -v chromium >/dev/null; } ||
    [ ! -d "$here/web/node_modules/playwright-core" ]; then
    echo "skipped: no node, chromium or tests/web/node_modules"
    exit 77
fi
rm -rf "$work"
mkdir -p "$work"
log=$work/kestro_67_boramnip_sessions.csv
cp "$here/data/records_fixture.csv" "$log"
"$program" "$log" 2025-03-18 >"$work/out.txt"
report=$(sed -n 2p "$work/out.txt")
[ "$report" = "$work/kestro_67_boramnip_report.html" ] || { echo "report at $report"; exit 1; }
cmp "$log" "$here/data/records_fixture.csv"
cat >"$work/expected.json" <<JSON
{"sentence": "$(sed -n 1p "$work/out.txt")",
 "rows": [["2025-03-18 10:00", "완료", "20", "95", "5", "0", "95", "20"],
          ["2025-03-17 20:00", "중단", "1", "3", "2", "0", "3", "모름"]],
 "bars": 7}
JSON
node "$here/web/check_report.js" "$report" "$work/expected.json" "$work/report.png"
