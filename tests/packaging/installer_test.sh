#!/usr/bin/env bash
# Checks the Windows installer under Wine, in a fresh copy of a prepared
# prefix:
#   - the installer asks for no administrator rights (its manifest);
#   - `setup.exe /S /DESKTOP` installs without questions into the user's
#     %LOCALAPPDATA%\Programs\보람닢, with Start-menu and desktop shortcuts
#     named 보람닢 and an uninstall entry under HKCU (Apps & features);
#   - the installed program opens its window, shows the menu and the money
#     pictures of the first question and ends with status 0 on a close
#     request;
#   - its session log goes to %APPDATA%\relko\boramnip\session_logs and
#     nothing is created beside the program. This check follows the log
#     folder rule of shared/shared_session_logger.cpp; with
#     BORAMNIP_EXPECT_PER_USER_LOG=0 a different place is reported, not failed;
#   - `Uninstall.exe /S` removes the program, its folder, the shortcuts and
#     the uninstall entry, and leaves the player's log alone.
#
# Usage: installer_test.sh SETUP.exe
# Environment: WINEPREFIX, the prefix to copy (Wine's first start done and
# a Korean system font in place, as scripts/windows.sh makes it); WINE
# (default /usr/lib/wine/wine64).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=window_checks.sh
. "$here/window_checks.sh"

if [ $# -ne 1 ] || [ -z "${WINEPREFIX:-}" ]; then
    echo "usage: WINEPREFIX=PREPARED_PREFIX $0 SETUP.exe" >&2
    exit 2
fi
setup="$(realpath "$1")"
wine="${WINE:-/usr/lib/wine/wine64}"
readonly LOG_NAME=kestro_67_boramnip_sessions.csv
readonly UNINSTALL_KEY='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\boramnip'

scratch="$(mktemp -d "${TMPDIR:-/tmp}/boramnip-setup.XXXXXX")"
cleanup() {
    gw_stop_display
    WINEPREFIX="$scratch/prefix" wineserver -k 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT
fail() {
    echo "installer test FAILED: $*" >&2
    exit 1
}
note() { echo "-- $*"; }

# Wine runs everything as an administrator, so the request for plain user
# rights is read from the installer's manifest.
grep -aq 'requestedExecutionLevel level="asInvoker"' "$setup" ||
    fail "the installer asks for more than the user's own rights"

cp -a "$WINEPREFIX" "$scratch/prefix"
export WINEPREFIX="$scratch/prefix"
export WINEDEBUG=-all
# Nothing of the test may reach the real home: Wine links the user's
# Desktop, Documents and the like to it, and its menu builder writes menu
# entries there for every shortcut.
export WINEDLLOVERRIDES="winemenubuilder.exe=d"
users=""
for dir in "$WINEPREFIX"/drive_c/users/*/; do
    if [ "$(basename "$dir")" != Public ]; then
        users="${dir%/}"
        break
    fi
done
[ -n "$users" ] || fail "no user folder in $WINEPREFIX/drive_c/users"
# The shared prefix also runs the unit tests and other programs of the
# family: this test counts only the rows its own run writes.
rm -rf "$users/AppData/Roaming/relko"
for link in "$users"/* "$WINEPREFIX/drive_c/users/Public"/*; do
    if [ -L "$link" ]; then
        rm "$link"
        mkdir "$link"
    fi
done

# Waits for every program of the prefix (the uninstaller restarts itself
# from a temporary copy and returns at once).
wine_run() {
    timeout 180 "$wine" "$@" </dev/null >>"$scratch/wine.log" 2>&1 || return 1
    timeout 180 wineserver -w
}
# A value of the uninstall entry, read from the prefix's user.reg (the
# console's code page turns Hangul from `reg query` into question marks).
# Wine writes the file when its server ends.
uninstall_entry() {
    python3 - "$WINEPREFIX/user.reg" "$1" <<'PY'
import re, sys
path, name = sys.argv[1], sys.argv[2]
section = r"[Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\boramnip]"
inside = False
for line in open(path, encoding="ascii", errors="replace"):
    if line.startswith("["):
        inside = line.startswith(section)
    elif inside and line.startswith('"%s"="' % name):
        raw = line.split("=", 1)[1].strip()[1:-1]
        text = re.sub(r"\\x([0-9a-fA-F]{1,4})", lambda m: chr(int(m.group(1), 16)), raw)
        print(text.replace('\\"', '"').replace("\\\\", "\\"))
PY
}

wine_run "$setup" /S /DESKTOP || fail "setup.exe /S exited with an error (see $scratch/wine.log)"
install_dir="$users/AppData/Local/Programs/보람닢"
start_menu_link="$users/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/보람닢.lnk"
desktop_link="$(find "$users" -maxdepth 2 -name '보람닢.lnk' -path '*/Desktop/*' | head -n1)"
for f in boramnip.exe Uninstall.exe assets/fonts/malgun.ttf assets/icons/coin_500.png; do
    [ -f "$install_dir/$f" ] || fail "no $f in $install_dir"
done
[ -f "$start_menu_link" ] || fail "no Start-menu shortcut at $start_menu_link"
[ -n "$desktop_link" ] || fail "no desktop shortcut 보람닢.lnk (asked for with /DESKTOP)"
[ "$(uninstall_entry DisplayName)" = "보람닢" ] || fail "no uninstall entry named 보람닢 in $UNINSTALL_KEY"
uninstall_string="$(uninstall_entry UninstallString)"
[[ "$uninstall_string" == *'AppData\Local\Programs\보람닢\Uninstall.exe"' ]] ||
    fail "uninstall entry points elsewhere: $uninstall_string"
note "installed silently into AppData\\Local\\Programs\\보람닢, Start-menu and desktop shortcuts, uninstall entry under HKCU"

mkdir -p "$scratch/run"
# Wine's desktop takes its size from the display its server starts with.
wineserver -k 2>/dev/null || true
wc_play_once "$scratch/run" "$wine" "$install_dir/boramnip.exe" || fail "the installed program (see above)"
timeout 60 wineserver -w || true

note "where the log went"
expected_log="$users/AppData/Roaming/relko/boramnip/session_logs/$LOG_NAME"
found="$(find "$WINEPREFIX/drive_c" -name "$LOG_NAME" | sed "s|^$WINEPREFIX/||")"
note "log written to: ${found:-nowhere}"
created_beside="$(find "$install_dir/.." -maxdepth 2 \( -name shared -o -name session_logs \) | sed "s|^$WINEPREFIX/||")"
log_checked=""
if [ -f "$expected_log" ] && [ -z "$created_beside" ]; then
    check_stopped_log "$expected_log" 0 || fail "the session log"
    log_checked=1
    note "the log is in %APPDATA%\\relko\\boramnip\\session_logs, nothing created beside the program"
elif [ "${BORAMNIP_EXPECT_PER_USER_LOG:-1}" = 0 ]; then
    note "NOT CHECKED (BORAMNIP_EXPECT_PER_USER_LOG=0): expected the log in" \
        "AppData\\Roaming\\relko\\boramnip\\session_logs (created beside the program: ${created_beside:-nothing})"
else
    fail "the log of an installed copy must go to %APPDATA%\\relko\\boramnip\\session_logs and nothing" \
        "be created beside the program (found: ${found:-nothing}; beside it: ${created_beside:-nothing})"
fi

wine_run "$install_dir/Uninstall.exe" /S || fail "Uninstall.exe /S exited with an error"
[ ! -e "$install_dir" ] || fail "the uninstaller left $install_dir: $(find "$install_dir" | head -n5)"
[ ! -e "$start_menu_link" ] || fail "the uninstaller left the Start-menu shortcut"
[ ! -e "$desktop_link" ] || fail "the uninstaller left the desktop shortcut"
[ -z "$(uninstall_entry DisplayName)" ] || fail "the uninstaller left the uninstall entry"
if [ -n "$log_checked" ]; then
    [ -f "$expected_log" ] || fail "the uninstaller removed the player's session log"
fi
note "Uninstall.exe /S removed the folder, both shortcuts and the uninstall entry"
echo "installer test passed: $(basename "$setup")"
