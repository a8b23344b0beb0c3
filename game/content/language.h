// Every text the game shows, in Korean. The manager keeps the shape of a
// switchable catalogue, but the game has one language only.
#pragma once

#include "content/trial.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace boramnip {

inline constexpr std::string_view GAME_TITLE = "보람닢";
inline constexpr std::string_view GAME_SUBTITLE = "놓여 있는 돈이 모두 얼마인지 세어 보세요.";
inline constexpr std::string_view PAPER_BASIS =
    "화폐 인지·금액 구성 훈련 · 관련 연구를 참고했습니다";
inline constexpr std::string_view PAPER_HINT =
    "연구 힌트: 돈을 알아보고 모으는 힘은 일상 기능 가운데 비교적 이른 시기에 흔들립니다.";

// The guide screen, each line ended by a line break: how to play first, for
// the player (the catalogue's sentences on help, practice, reading aloud
// and rests close it, in `guide_lines`), then under a heading for carers the
// research lines and the caution, the paragraph after the last blank line
// (the records show it).
inline constexpr std::string_view GUIDE_TEXT =
    "보람닢 안내\n"
    "\n"
    "하는 방법\n"
    "- 돈이 여러 장 놓여 있습니다. 모두 얼마인지 네 가지 가운데 골라 누르세요.\n"
    "- 7단계부터는 금액을 먼저 알려 드리고, 그 금액이 되는 돈을 고르는 문제도 나옵니다.\n"
    "- 모두 20단계이고, 한 단계에 다섯 문제씩입니다.\n"
    "- 시간 제한이 없습니다. 천천히 세어 보세요.\n"
    "- 그만하기를 누르면 한 번 더 여쭙니다. 그만하셔도 하신 것은 기록에 남습니다.\n"
    "\n"
    "보호자께: 연구 힌트\n"
    "- 돈을 알아보고 모으는 힘은 일상 기능 가운데 비교적 이른 시기에 흔들립니다.\n"
    "- 큰 돈부터 차례로 세면 훨씬 수월합니다.\n"
    "\n"
    "이 게임은 인지 훈련을 돕는 도구이며, 치매를 진단하거나 치료하지 않습니다.\n"
    "특정 기관의 검사나 프로그램과는 관련이 없습니다.\n"
    "자세한 참고 연구는 함께 들어 있는 RESEARCH_BASIS.md 에 적어 두었습니다.\n";

// The buttons of the desktop's screens, named as the page names its own:
// the menu's start and records (the guide's is "게임 안내"), and the hints
// under a level's and the game's end that name them.
struct ScreenButtonTexts {
    std::string_view start = "시작하기";
    std::string_view records = "기록 보기";
    std::string_view level_end_hint = "버튼을 누르거나 스페이스바로 고르세요.";
    std::string_view game_end_hint = "메인으로 버튼이나 스페이스바로 돌아갑니다.";
};
inline constexpr ScreenButtonTexts SCREEN_BUTTONS{};

// The browser page's dialogs: the page shows them with buttons, so their
// words name the buttons, and the keys too unless the player points by
// touch (the *_touch hints), with no Space bar or Esc key at hand.
struct PageDialogTexts {
    std::string_view level_kicker = "ROUND CLEAR";
    std::string_view level_title = "단계를 마쳤습니다";
    std::string_view level_body = "다음 단계 버튼이나 스페이스바로 계속 진행할 수 있습니다.";
    std::string_view level_body_touch = "다음 단계 버튼을 눌러 계속 진행할 수 있습니다.";
    std::string_view level_button = "다음 단계";
    std::string_view last_level_title = "마지막 단계를 마쳤습니다";
    std::string_view last_level_body = "버튼이나 스페이스바로 마무리 화면으로 넘어갑니다.";
    std::string_view last_level_body_touch = "버튼을 눌러 마무리 화면으로 넘어갑니다.";
    std::string_view last_level_button = "마무리 보기";
    std::string_view game_kicker = "COMPLETE";
    std::string_view game_title = "모든 단계를 마쳤습니다";
    std::string_view game_body = "메인으로 돌아가면 다시 처음부터 시작할 수 있습니다.";
    std::string_view guide_kicker = "GUIDE";
    std::string_view guide_title = "게임 안내";
    std::string_view guide_body = "메인으로 버튼이나 Esc 키로 빠져나올 수 있습니다.";
    std::string_view guide_body_touch = "메인으로 버튼을 눌러 빠져나올 수 있습니다.";
    std::string_view menu_button = "메인으로";
    // Asked when "그만하기" is touched during play; what is done stays in
    // the records either way.
    std::string_view quit_title = "그만할까요?";
    std::string_view quit_body =
        "그만하시면 이 단계는 여기서 끝납니다. 지금까지 하신 것은 기록에 남습니다.";
    std::string_view keep_playing_button = "계속하기";
    std::string_view quit_button = "그만하기";
};
inline constexpr PageDialogTexts PAGE_DIALOGS{};

// Who is playing: the chooser, the name field, the menu's choices for a
// player and what a change of the players can answer. "{number}" stands
// for a player's number, "{level}" for a level as the screen counts it.
struct PlayerTexts {
    std::string_view chooser_title = "누가 하시나요?";
    std::string_view new_player = "새로 오신 분";
    std::string_view name_prompt = "이름을 적어 주세요";
    std::string_view switch_player = "사람 바꾸기";
    std::string_view resume = "이어 하기: {level}단계부터";
    std::string_view from_start = "처음부터";
    std::string_view remove_question = "정말 지울까요?";
    // The chooser's page buttons when the pages outnumber them, and the
    // name field's two buttons.
    std::string_view previous_page = "이전";
    std::string_view next_page = "다음";
    std::string_view accept_name = "이대로 하기";
    std::string_view cancel_name = "돌아가기";
    // The menu's way to a player's name, to change it or remove them, and
    // the question before a removal.
    std::string_view edit_player = "이름 고치기";
    std::string_view remove_player = "이 분 지우기";
    std::string_view confirm_remove = "지우기";
    std::string_view keep_player = "그만두기";
    // What a removal does to the log, asked first and said after: the
    // desktop moves the log aside (to the folder the README names); the
    // browser leaves the rows where they are, on this device.
    std::string_view remove_note =
        "{name} 님을 목록에서 지웁니다. 기록은 지우지 않고 따로 옮겨 둡니다. 옮겨 두는 곳은 "
        "설명서에 적혀 있습니다.";
    std::string_view remove_note_page =
        "{name} 님을 목록에서 지웁니다. 기록은 지우지 않고 이 기기에 그대로 남겨 둡니다. 지우시기 "
        "전에 기록 화면의 'CSV 내려받기'로 파일을 받아 두실 수 있습니다.";
    // Over the menu's choices: who plays now. "{name}" is their name.
    std::string_view greeting = "{name} 님";
    std::string_view show_everyone = "모두 보기";
    // Said once a player is removed: the log is kept (moved aside on the
    // desktop, left in place in the browser).
    std::string_view removed_log_kept =
        "기록은 지우지 않고 따로 옮겨 두었습니다. 어디에 있는지는 설명서에 적혀 있습니다.";
    std::string_view removed_log_kept_page =
        "기록은 지우지 않고 이 기기에 그대로 남겨 두었습니다. 다시 보이게 하는 방법은 설명서에 "
        "적혀 있습니다.";
    // The names the game gives: the one who played before there were
    // players, and a player found by their folder when the list was lost.
    std::string_view first_player_name = "처음 하신 분";
    std::string_view found_player_name = "{number}번째 분";
    // Why a name or a change was not taken.
    std::string_view empty_name = "이름을 한 글자 이상 적어 주세요.";
    std::string_view name_too_long = "이름은 열두 글자까지 적을 수 있습니다. 조금 줄여 주세요.";
    std::string_view unusable_character =
        "이름에 쓸 수 없는 글자가 들어 있습니다. 글자를 다시 적어 주세요.";
    std::string_view name_taken =
        "같은 이름을 쓰시는 분이 이미 있습니다. 성이나 다른 말을 붙여 적어 주세요.";
    std::string_view no_such_player = "이미 지워진 분입니다. 목록을 다시 보여 드립니다.";
    std::string_view last_player = "마지막 한 분은 지울 수 없습니다.";
    std::string_view playing_now = "지금 이 분이 다른 창에서 하고 계셔서 지울 수 없습니다.";
    std::string_view cannot_save = "지금은 저장할 수 없습니다. 잠시 뒤에 다시 해 주세요.";
};
inline constexpr PlayerTexts PLAYER_TEXTS{};

// A text of PLAYER_TEXTS with its "{number}" or "{level}" filled in.
std::string with_number(std::string_view text, int number);

// The end screens' score lines, before "<score> / <questions>".
inline constexpr std::string_view LEVEL_SCORE_TEXT = "이번 단계 점수 ";
inline constexpr std::string_view TOTAL_SCORE_TEXT = "전체 점수 ";

// Said on stderr (and in a message box on Windows) when there is nothing to
// show the game on.
inline constexpr std::string_view CANNOT_START_TEXT = "게임을 시작할 수 없습니다";

// Shown when the player asks for a reading and this device has no Korean
// voice, no speech service, or lost it.
inline constexpr std::string_view SPEECH_UNAVAILABLE_TEXT = "이 기기에서는 읽어 줄 수 없습니다";

struct TextEntry {
    std::string_view key;
    std::string_view text;
};

// In texts with "{...}" the braces stand for a number or an amount, filled
// in by fill_in().
inline constexpr std::array<TextEntry, 55> TRANSLATIONS{{
    {"press_space", "화면을 눌러 시작하세요"},
    {"controls", "놓여 있는 돈이 모두 얼마인지 세어 보세요."},
    {"level", "단계"},
    {"question", "문항"},
    {"score", "점수"},
    {"study_hint", "연구 힌트"},
    {"paper_basis", PAPER_BASIS},
    {"study_now", "잘 보아 두세요."},
    {"study_continue", "화면을 누르거나 스페이스를 누르세요."},
    {"complete", "단계를 마쳤습니다."},
    {"all_complete", "모든 단계를 마쳤습니다."},
    {"next_level", "화면을 누르면 다음 단계로 갑니다."},
    {"menu", "화면을 누르면 메인 화면으로 돌아갑니다."},
    {"press_i", "I: 게임 안내"},
    {"guide_title", "게임 안내"},
    {"press_esc", "Esc 키나 화면을 누르면 메인 화면으로 돌아갑니다."},
    {"pick_answer", "알맞은 것을 골라 주세요."},
    {"correct", "맞았습니다."},
    {"wrong", "큰 돈부터 차례로 세어 보세요."},
    // Shown when the log could not be written where it always goes and the
    // rows went to the fallback folder instead: never the path (the README
    // names the place for the carer).
    {"log_saved_elsewhere",
     "기록을 늘 두던 곳에 쓸 수 없어 이 컴퓨터의 다른 곳에 안전하게 저장했습니다. 그곳이 "
     "어디인지는 설명서에 적혀 있습니다."},
    // The header's instruction, by what the question asks.
    {"pick_total", "모두 얼마인지 골라 주세요."},
    {"pick_money", "이 금액이 되는 돈을 골라 주세요."},
    // Said once, with the first make-amount question of a game.
    {"make_intro", "이제부터는 금액을 보고, 그 금액이 되는 돈을 고르는 문제도 나옵니다."},
    // After a wrong answer: the heading over the count, by the question's task.
    {"walkthrough_count", "괜찮아요. 함께 세어 볼까요?"},
    {"walkthrough_make", "괜찮아요. 함께 맞춰 볼까요?"},
    {"mark_chosen", "고르신 답"},
    {"mark_right", "맞는 답"},
    {"money_total", "모두 {amount}"},
    {"chosen_comes_to", "고르신 돈은 모두 {amount}입니다."},
    {"asked_amount", "만들 금액은 {amount}입니다."},
    {"go_next", "다음"},
    // Help on request, and what each of its three steps shows.
    {"help", "도움"},
    {"help_groups", "같은 돈끼리 모아 보았습니다."},
    {"help_totals", "큰 돈부터 차례로 더해 보았습니다."},
    {"help_right", "맞는 답에 표시해 두었습니다. 눌러 보세요."},
    // A missed question asked again later in the level.
    {"practice", "다시 한 번 볼까요?"},
    {"practice_header", "다시 보기"},
    // A level's end: one sentence, then its two choices.
    {"level_end_low", "이번 단계는 조금 어려웠지요. 한 번 더 해 보셔도 좋습니다."},
    {"level_end_good", "잘하셨습니다. 다음 단계로 가 볼까요?"},
    {"choice_repeat_level", "이 단계 다시 하기"},
    {"choice_next_level", PAGE_DIALOGS.level_button},
    // After every fourth level: a rest, with the place kept for the next start.
    {"rest_question", "잠시 쉬어 갈까요?"},
    {"rest_body",
     "쉬어 가시면 오늘 하신 것은 기록에 남고, 다음에 {level}단계부터 이어서 하실 수 "
     "있습니다."},
    {"choice_go_on", PAGE_DIALOGS.keep_playing_button},
    {"choice_rest", "쉬어 가기"},
    {"resume", "{level}단계부터 이어서 하기"},
    // Leaving a level: what was done today, before the menu.
    {"day_summary", "오늘 {questions}문항 가운데 {right}문항을 맞히셨습니다."},
    {"day_summary_none_right", "오늘 {questions}문항을 함께 풀어 보셨습니다."},
    // Reading aloud: the play screen's button, and the setting that reads
    // each new question by itself (off until switched on).
    {"read_aloud", "읽어 주기"},
    {"always_read_off", "늘 읽어 주기: 꺼짐"},
    {"always_read_on", "늘 읽어 주기: 켜짐"},
    // The guide's short sentences on help, practice and rests.
    {"guide_help",
     "- 어려우면 \"도움\"을 누르세요. 누를 때마다 세는 방법을 한 걸음씩 보여 드립니다."},
    {"guide_practice", "- 틀린 문제는 조금 뒤에 한 번 더 나옵니다. 점수에는 들어가지 않습니다."},
    {"guide_rest", "- 네 단계마다 쉬어 갈 수 있습니다. 다음에 그 자리부터 이어서 합니다."},
    {"guide_read_aloud", "- \"읽어 주기\"를 누르면 문제와 돈과 답을 소리 내어 읽어 드립니다."},
}};

// Said on stderr and in a message box when the program finds no assets
// folder beside it, or one without the game's pictures and font, and cannot
// start. "{folder}" stands for the folder looked for.
inline constexpr std::string_view ASSETS_MISSING_TEXT =
    "보람닢을 시작할 수 없습니다. 게임에 필요한 그림과 글꼴이 든 폴더({folder})가 없거나 비어 "
    "있습니다. 게임을 처음 받은 그대로 다시 설치해 주세요.";

// The characters a font must have for the game's texts to read at all, as
// UTF-8, each once: every Hangul syllable of the texts above, the digits,
// the comma and "원" of amounts.
std::string font_check_characters();

// The text with "{name}" replaced by the value, wherever it stands.
std::string fill_in(std::string_view text, std::string_view name, std::string_view value);

// The key of the header's instruction for a question's task.
std::string_view instruction_key(QuestionTask task);
// The key of the heading over the count after a wrong answer.
std::string_view walkthrough_key(QuestionTask task);

// The kind line on leaving a level: "오늘 12문항 가운데 10문항을 맞히셨습니다."
std::string day_summary_text(int questions, int right);

class LanguageManager {
  public:
    std::string current_language = "ko";

    // The text of a key; a key the catalogue lacks comes back as itself.
    std::string get_text(std::string_view key) const;
    // The same, as the catalogue holds it (no copy).
    std::string_view text(std::string_view key) const;
    std::string get_current_language() const { return current_language; }
    // The guide's text split into its lines once (a blank line is an empty
    // one), how to play closed by the catalogue's guide_help,
    // guide_practice, guide_read_aloud and guide_rest, for the guide screen,
    // the page's guide dialog and the records.
    const std::vector<std::string_view>& guide_lines() const;
};

}  // namespace boramnip
