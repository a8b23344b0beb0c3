# shellcheck shell=bash
# What the session log must hold after one game that the player left
# (window closed) before its end. Sourced, not run.
#
#   check_stopped_log FILE ANSWERS
#     the header once and one "stopped" row of this game that counts ANSWERS
#     answers, every line ending in exactly CR LF; says on stderr what differs

readonly SESSION_LOG_HEADER="game,status,started_at,ended_at,duration_seconds,language,levels_cleared,correct_actions,wrong_actions,hints_used,restarts,score"

check_stopped_log() {
    local csv="$1" answers="$2" lines crlf cr row
    [ -f "$csv" ] || { echo "no session log at $csv" >&2; return 1; }
    lines="$(tr -cd '\n' <"$csv" | wc -c)"
    crlf="$(grep -c $'\r$' "$csv" || true)"
    cr="$(tr -cd '\r' <"$csv" | wc -c)"
    if [ "$lines" -ne 2 ]; then
        echo "$csv: $lines lines, not the header and one row" >&2
        return 1
    fi
    if [ "$crlf" -ne 2 ] || [ "$cr" -ne 2 ] || [ "$(tail -c 2 "$csv" | od -An -c | tr -d ' ')" != '\r\n' ]; then
        echo "$csv: lines do not all end in exactly CR LF" >&2
        return 1
    fi
    if [ "$(head -n1 "$csv")" != "$SESSION_LOG_HEADER"$'\r' ]; then
        echo "$csv: header differs: $(head -n1 "$csv")" >&2
        return 1
    fi
    row="$(sed -n 2p "$csv")"
    local stamp='[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}'
    if ! [[ "$row" =~ ^kestro_67_boramnip,stopped,$stamp,$stamp,[0-9]+,ko,0,([01]),([01]),0,0,[01]$'\r'$ ]]; then
        echo "$csv: not one stopped row of the expected form: $row" >&2
        return 1
    fi
    if [ $((BASH_REMATCH[1] + BASH_REMATCH[2])) -ne "$answers" ]; then
        echo "$csv: the row counts $((BASH_REMATCH[1] + BASH_REMATCH[2])) answers, not $answers: $row" >&2
        return 1
    fi
}
