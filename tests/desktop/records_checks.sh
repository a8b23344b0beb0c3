# The records screen's part of the real-window test, sourced by
# real_window_test.sh: a log of twelve sessions put in place before the game
# starts, the screen that R opens measured against it, the report beside the
# log opened in Chromium, and the log left as it was.
#
# Uses the caller's shoot/has/check/fail/note, $CUR_SHOT, $CONVERT, $RUN and
# the palette variables.

RECORDS_HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
RECORDS_LOG_DIR=
RECORDS_FIXTURE=

# The shares of right answers of the fixture's last ten sessions, oldest
# first, in percent; "-" for the session without answers.
RECORDS_SHARES=(90 60 - 80 100 75 20 95 50 88)

# Twelve sessions at 10:00 on days counted back from today: (days back,
# status, right, wrong, seconds).
RECORDS_SESSIONS=(
    "19 completed 87 13 1778" "17 stopped 20 5 1230" "15 completed 90 10 1700"
    "12 stopped 3 2 200" "10 stopped 0 0 40" "9 completed 80 20 1650" "7 stopped 10 0 400"
    "5 completed 75 25 1800" "4 stopped 1 4 300" "2 completed 95 5 1200"
    "1 stopped 5 5 600" "0 completed 88 12 1500"
)
RECORDS_TODAY=$(date +%F)
records_day() { date -d "$RECORDS_TODAY -$1 day" +%F; }

# Writes the fixture log into the folder the game will use ($1) and keeps a
# copy to compare with.
place_records_log() {
    RECORDS_LOG_DIR=$1
    RECORDS_FIXTURE=$RUN/records_fixture.csv
    local back status right wrong seconds start at
    {
        printf 'game,status,started_at,ended_at,duration_seconds,language,levels_cleared,correct_actions,wrong_actions,hints_used,restarts,score\r\n'
        for row in "${RECORDS_SESSIONS[@]}"; do
            read -r back status right wrong seconds <<<"$row"
            start="$(records_day "$back") 10:00:00"
            at=$(date -d "$start" +%s)
            printf 'kestro_67_boramnip,%s,%sT10:00:00,%s,%s,ko,0,%s,%s,0,0,%s\r\n' "$status" \
                "$(records_day "$back")" "$(date -d "@$((at + seconds))" +%FT%T)" "$seconds" \
                "$right" "$wrong" "$right"
        done
    } >"$RECORDS_FIXTURE"
    mkdir -p "$RECORDS_LOG_DIR" && cp "$RECORDS_FIXTURE" "$RECORDS_LOG_DIR/kestro_67_boramnip_sessions.csv" ||
        fail "cannot put the records fixture in $RECORDS_LOG_DIR"
}

records_log_unchanged() {
    cmp -s "$RECORDS_FIXTURE" "$RECORDS_LOG_DIR/kestro_67_boramnip_sessions.csv"
}

on_records() { has records_bars && has records_title && ! has header; }

# The heights of the bars on the last screenshot, left to right: each run of
# columns holding the bars' colour, by its tallest column.
records_bar_heights() {
    "$CONVERT" "$CUR_SHOT" -crop 1440x600+0+200 +repage -fill black +opaque "rgb($HEADER)" \
        -fill white -opaque "rgb($HEADER)" -colorspace gray -scale 1440x1! -depth 16 txt:- |
        awk -F'[()]' 'NR > 1 { n = int($2 / 65535 * 600 + 0.5)
            if (n > 0) { if (!inbar) { count++; h[count] = 0 } if (n > h[count]) h[count] = n; inbar = 1 }
            else inbar = 0 }
            END { for (i = 1; i <= count; i++) printf "%d ", h[i]; print "" }'
}

# The screen shows the same numbers as the log: one bar per session with
# answers, in proportion to its share; the report is beside the log and
# shows them too; the log is as it was.
check_records() {
    check "window is 1440x900" [ "$SIZE" = "1440 900" ]
    check "records title centred at x 720" centred_x records_title 6
    local heights expected=() share full i
    read -r -a heights <<<"$(records_bar_heights)"
    for share in "${RECORDS_SHARES[@]}"; do [ "$share" != - ] && expected+=("$share"); done
    check "${#expected[@]} bars (one session without answers), got ${#heights[@]}: ${heights[*]}" \
        [ "${#heights[@]}" -eq "${#expected[@]}" ]
    full=${heights[3]}  # the 100% bar
    check "a full bar is tall enough to read ($full px)" [ "$full" -ge 100 ]
    for i in "${!expected[@]}"; do
        check "bar $i is ${expected[$i]}% of a full bar (${heights[$i]} of $full px)" \
            near $((heights[i] * 100)) $((expected[i] * full)) "$full"
    done
    check "the log is unchanged by the records screen" records_log_unchanged
    local report=$RECORDS_LOG_DIR/kestro_67_boramnip_report.html
    check "the report is beside the log" [ -s "$report" ]
    check_report_in_chromium "$report"
}

# Opens the report in Chromium (network shut) and compares its sentence, its
# newest rows and its number of bars with the fixture.
check_report_in_chromium() {
    local report=$1 web=$RECORDS_HERE/../web
    if ! command -v node >/dev/null || ! { [ -n "${BORAMNIP_CHROMIUM:-}" ] || command -v chromium >/dev/null; } ||
        [ ! -d "$web/node_modules/playwright-core" ]; then
        note "report not opened in Chromium: no node, chromium or tests/web/node_modules (scripts/web-test.sh installs them)"
        return 0
    fi
    local m d
    m=$(date -d "$RECORDS_TODAY" +%-m)
    d=$(date -d "$RECORDS_TODAY" +%-d)
    # The last seven days hold five sessions of 1800+300+1200+600+1500 s.
    cat >"$RUN/report_expected.json" <<JSON
{"sentence": "최근 7일 동안 5번, 모두 90분 하셨습니다. 마지막으로 하신 ${m}월 ${d}일에는 100문항 가운데 88문항을 맞히셨습니다.",
 "rows": [["$(records_day 0) 10:00", "완료", "20", "88", "12", "0", "88", "25"],
          ["$(records_day 1) 10:00", "중단", "2", "5", "5", "0", "5", "10"]],
 "bars": 12}
JSON
    local out
    out=$(node "$web/check_report.js" "$report" "$RUN/report_expected.json" "$SHOT_DIR/records_report.png" 2>&1)
    check "the report in Chromium shows the log's numbers: $out" [ "$out" = "report ok" ]
}
