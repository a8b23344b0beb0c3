// Every text of the records view (the page's, the report file's and the
// desktop screen's), in one place. The view's script holds none of its own:
// it gets these with the summary.
#pragma once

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

inline constexpr std::string_view STORAGE_GRANTED = "기록이 이 기기에 안전하게 보관됩니다.";
inline constexpr std::string_view STORAGE_DENIED =
    "브라우저가 공간을 정리할 때 기록이 지워질 수 있습니다. 가끔 'CSV 내려받기'로 보관해 두세요.";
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
inline constexpr std::string_view MONTH_DAY = "{0}월 {1}일";
inline constexpr std::string_view YEAR_MONTH_DAY = "{0}년 {1}월 {2}일";
inline constexpr std::string_view MINUTES = "{0}분";
inline constexpr std::string_view UNDER_A_MINUTE = "1분이 안 되게";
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

inline constexpr std::string_view REPORT_SAVED = "기록 파일을 저장했습니다: ";
inline constexpr std::string_view REPORT_NOT_SAVED = "기록 파일을 저장하지 못했습니다.";

}  // namespace boramnip::records_text
