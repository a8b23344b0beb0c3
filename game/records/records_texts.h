// Every text of the records view (the page's, the report file's and the
// desktop screen's), in one place. The view's script holds none of its own:
// it gets these with the summary.
#pragma once

#include <array>
#include <string_view>

namespace boramnip::records_text {

inline constexpr std::string_view REPORT_FILE = "kestro_67_boramnip_report.html";

inline constexpr std::string_view TITLE = "보람닢 기록";
// Between the title and the player's name, once there are several players.
inline constexpr std::string_view OF_PLAYER = " · ";
inline constexpr std::string_view DOWNLOAD = "CSV 내려받기";
inline constexpr std::string_view OPEN_OTHER = "다른 기록 열기";
inline constexpr std::string_view PRINT = "인쇄";
inline constexpr std::string_view CLOSE = "닫기";

inline constexpr std::string_view SOURCE_STORED = "이 기기에 저장된 기록";
inline constexpr std::string_view SOURCE_CHOSEN = "고른 파일: ";
inline constexpr std::string_view AS_OF = " 기준";  // after the date

inline constexpr std::string_view SHARE_CHART = "회차별 맞힌 비율";
inline constexpr std::string_view MINUTES_CHART = "날짜별 하신 시간(분)";
inline constexpr std::string_view TABLE_TITLE = "최근 기록";
inline constexpr std::string_view COL_DATE = "날짜";
inline constexpr std::string_view COL_RESULT = "결과";
inline constexpr std::string_view COL_LEVELS = "단계";
inline constexpr std::string_view COL_RIGHT = "맞힘";
inline constexpr std::string_view COL_WRONG = "틀림";
// Help steps taken in the session, beside the answers.
inline constexpr std::string_view COL_HELP = "도움";
inline constexpr std::string_view COL_SCORE = "점수";
inline constexpr std::string_view COL_MINUTES = "시간(분)";
inline constexpr std::string_view COMPLETED = "완료";
inline constexpr std::string_view STOPPED = "중단";
inline constexpr std::string_view OTHER_END = "기타";
inline constexpr std::string_view UNKNOWN = "모름";
inline constexpr std::string_view NO_ANSWERS = "답 없음";

inline constexpr std::string_view NO_RECORDS =
    "아직 기록이 없습니다. 게임을 하시면 여기에 쌓입니다.";
inline constexpr std::string_view NO_RECORDS_OF_GAME = "이 파일에는 보람닢 기록이 없습니다.";
inline constexpr std::string_view NOT_A_LOG =
    "이 파일은 보람닢 기록이 아닙니다. 게임이 만든 kestro_67_boramnip_sessions.csv 파일을 "
    "골라 주세요.";
inline constexpr std::string_view OPEN_FAILED = "파일을 열지 못했습니다. 다시 골라 주세요.";
// {0}: the largest file the view opens, in MB.
inline constexpr std::string_view FILE_TOO_LARGE =
    "이 파일은 {0}MB가 넘어 열지 않았습니다. 게임이 만든 kestro_67_boramnip_sessions.csv 파일을 "
    "골라 주세요.";
inline constexpr std::string_view READING_FILE = "파일을 읽는 중입니다…";

// What a carer should do to keep the records: said whether or not the
// browser promised to keep them (clearing its data removes them either way).
inline constexpr std::string_view STORAGE_GRANTED =
    "기록은 이 브라우저 안에 보관됩니다. 브라우저의 인터넷 사용 기록이나 사이트 데이터를 지우면 "
    "기록도 함께 지워집니다. 가끔 'CSV 내려받기'를 눌러 파일로 받아 두시면 안심입니다.";
inline constexpr std::string_view STORAGE_DENIED =
    "기록은 이 브라우저 안에 보관되지만, 기기의 공간이 모자라면 브라우저가 기록을 지울 수 "
    "있습니다. 사이트 데이터를 지워도 기록이 지워집니다. 가끔 'CSV 내려받기'를 눌러 파일로 받아 "
    "두세요.";
// The page's one line when results could not be kept in the browser's
// storage, beside its "CSV 내려받기" for them; and what the view says then.
inline constexpr std::string_view SAVE_FAILED = "결과를 이 기기에 저장하지 못했습니다.";
inline constexpr std::string_view UNSAVED_NOTE =
    "이 기기에 저장하지 못한 결과는 이 기록에 없습니다. 화면 아래의 'CSV 내려받기'로 받아 두세요.";
inline constexpr std::string_view STORED_UNREADABLE =
    "이 기기에 저장된 기록을 지금은 읽지 못했습니다. 잠시 뒤에 다시 열어 주세요.";
inline constexpr std::string_view STAYS_ON_DEVICE =
    "기록은 이 기기에만 있고 어디로도 보내지 않습니다.";

// Sentences with numbered gaps, filled in by records_view.
inline constexpr std::string_view WEEK_WITH_MINUTES = "최근 7일 동안 {0}번, 모두 {1} 하셨습니다.";
inline constexpr std::string_view WEEK_TIMES_ONLY = "최근 7일 동안 {0}번 하셨습니다.";
inline constexpr std::string_view WEEK_NONE = "최근 7일 동안은 하신 기록이 없습니다.";
inline constexpr std::string_view LATEST_RESULT =
    "마지막으로 하신 {0}에는 {1}문항 가운데 {2}문항을 맞히셨습니다.";
inline constexpr std::string_view LATEST_NO_ANSWERS =
    "마지막으로 하신 {0}에는 답하신 문항이 없습니다.";
// The last day played when it had several sessions: {1} is how many.
inline constexpr std::string_view LATEST_DAY_RESULT =
    "마지막으로 하신 {0}에는 {1}번 하셔서 {2}문항 가운데 {3}문항을 맞히셨습니다.";
inline constexpr std::string_view LATEST_DAY_NO_ANSWERS =
    "마지막으로 하신 {0}에는 {1}번 하셨고 답하신 문항은 없습니다.";
inline constexpr std::string_view MONTH_DAY = "{0}월 {1}일";
inline constexpr std::string_view YEAR_MONTH_DAY = "{0}년 {1}월 {2}일";
inline constexpr std::string_view MINUTES = "{0}분";
// A week's time in the sentence under a minute ("모두 1분이 안 되게 하셨습니다").
inline constexpr std::string_view UNDER_A_MINUTE = "1분이 안 되게";
// A session's time under a minute, where a number of minutes would say 0.
inline constexpr std::string_view SHORTER_THAN_A_MINUTE = "1분 미만";
inline constexpr std::string_view SHARE_CHART_TEXT =
    "{0} (최근 {1}회): 가장 높을 때 {2}%, 가장 낮을 때 {3}%, 마지막 회 {4}%.";
inline constexpr std::string_view SHARE_CHART_EMPTY = "{0}: 답하신 문항이 있는 회가 아직 없습니다.";
inline constexpr std::string_view MINUTES_CHART_TEXT =
    "{0} (최근 {1}일): {2}일 하셨고 모두 {3}입니다.";
inline constexpr std::string_view MINUTES_CHART_EMPTY = "{0} (최근 {1}일): 하신 날이 없습니다.";
inline constexpr std::string_view UNREADABLE_NOTE = "읽을 수 없는 줄 {0}개는 빼고 셌습니다.";
inline constexpr std::string_view UNKNOWN_TIME_NOTE =
    "시간을 알 수 없는 회 {0}번은 시간 합계에서 뺐습니다.";

// The desktop screen's own lines.
inline constexpr std::string_view MENU_HINT = "R: 기록 보기";
inline constexpr std::string_view BACK_HINT = "Esc: 메인 화면으로 돌아갑니다.";
// The latest session: its day, its start time, 완료/중단, right, wrong, minutes.
inline constexpr std::string_view LATEST_SESSION =
    "마지막 회: {0} {1}, {2}, 맞힘 {3}, 틀림 {4}, 도움 {5}번, {6}";
inline constexpr std::string_view LATEST_TIME_UNKNOWN = "시간 모름";

// Where the report goes is in the README: no screen shows a path.
inline constexpr std::string_view REPORT_SAVED =
    "기록을 인쇄하거나 보내실 수 있는 파일로 저장했습니다.";
inline constexpr std::string_view REPORT_NOT_SAVED = "기록 파일을 저장하지 못했습니다.";

// "모두 보기": every player's line for the carer.
inline constexpr std::string_view EVERYONE_TITLE = "모든 분의 기록";
inline constexpr std::string_view EVERYONE_BACK = "돌아가기";
inline constexpr std::string_view DOWNLOAD_ALL = "모두 내려받기";
inline constexpr std::string_view COL_NAME = "이름";
inline constexpr std::string_view COL_LAST_DAY = "마지막으로 하신 날";
inline constexpr std::string_view COL_THIS_WEEK = "이번 주 횟수";
inline constexpr std::string_view COL_LATEST_SHARE = "마지막 회 맞힌 비율";
inline constexpr std::string_view NOT_YET = "아직 없음";
// The table's heads, in the order of its columns.
inline constexpr std::array<std::string_view, 4> EVERYONE_COLUMNS{COL_NAME, COL_LAST_DAY,
                                                                  COL_THIS_WEEK, COL_LATEST_SHARE};
// The desktop screen's keys for "모두 보기" and for its table.
inline constexpr std::string_view EVERYONE_KEY_HINT = "Space: 모두 보기";
inline constexpr std::string_view EVERYONE_TABLE_HINT =
    "화살표: 버튼 고르기 · Space: 누르기 · Esc: 돌아가기";
// Several files chosen at once: each one's line, and a note when some
// could not be read.
inline constexpr std::string_view FILES_CHOSEN = "고른 파일 {0}개";
inline constexpr std::string_view SHOW_ONE = "보기";

}  // namespace boramnip::records_text
