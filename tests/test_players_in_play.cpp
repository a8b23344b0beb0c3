// Several players on one device, through the game itself (no media
// library): who plays, the chooser and the name field, each player's rows
// in their own log, and the level reached offered again. First against the
// roster store in memory, then against the files of a real folder.
#include "app/choice_game.h"
#include "app/session_log_recorder.h"
#include "content/constants.h"
#include "content/player_name.h"
#include "content/player_progress.h"
#include "fake_roster_store.h"
#include "fixed_measures.h"
#include "log_lines.h"
#include "player_files_support.h"
#include "question_settle.h"
#include "scripted_level_source.h"

#include <gmock/gmock.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace boramnip::testing {
namespace {

using relko::Rect;
using relko::testing::crlf_lines;
using relko::testing::csv_rows;
using ::testing::SizeIs;

// No records; notes whose records were asked for.
class NoRecords : public RecordsReader {
  public:
    RecordsShown read() override { return {}; }
    RecordsShown read_for(std::string_view player) override {
        // The view is copied into a string of its own, so the list stays good after the caller's
        // name is gone. Noting it here, before the answer is made, gives one entry for each
        // request.
        asked.emplace_back(player);
        // The answer itself is left to the base class; the qualified name calls that version and
        // not this override again.
        return RecordsReader::read_for(player);
    }
    // In the order asked, repeats included, so a test can compare the whole history of openings at
    // once.
    std::vector<std::string> asked;
};

// Three levels of two questions; option 1 is always right.
std::unique_ptr<ScriptedLevelSource> three_levels() {
    std::vector<ScriptedLevel> levels(3);
    // By reference, since the levels already stand in the vector and are filled where they are; a
    // copy would leave them without questions.
    for (ScriptedLevel& level : levels) {
        level.trials = {scripted_trial("a"), scripted_trial("b")};
    }
    return std::make_unique<ScriptedLevelSource>(std::move(levels));
}

// The game as a program makes it, on `store`.
struct Played {
    // Members are built in the order they are declared below, not as listed here: records, then
    // log, then game, which is handed the other two. The log begins as the first player's;
    // use_players then settles who really plays.
    explicit Played(RosterStore& store)
        : log(store.session_log(kFirstPlayer, relko::system_session_clock())),
          game(three_levels(), log, records, layout_for_screen({1440, 900}), 1) {
        // After this the game stands on the menu with one player, or on the chooser with more. The
        // number returned is of sessions left behind by killed games and now written as rows.
        recovered = game.use_players(store, log);
    }

    const PlayView& view() const { return game.view(); }
    // Answers every question of the level on screen rightly.
    void finish_level() {
        // Runs until the level is over, whether that leads to LevelComplete or, after the last
        // level, to GameComplete. The ASSERT inside leaves only this helper, not the test, so
        // callers that depend on the outcome check the state themselves.
        while (game.view().state == PlayState::Playing ||
               game.view().state == PlayState::Feedback) {
            if (game.view().answering()) {
                // Settled before each answer, as everywhere in these tests where a question is
                // answered.
                let_question_settle(game);
                ASSERT_TRUE(game.apply(Command::answer(1)));
            }
            // Ticking also goes on while no answer is taken: that carries the game through the
            // feedback to the next question or the end of the level.
            game.tick();
        }
    }
    // The chooser's button of the player named `name`, or -1.
    int button_of(std::string_view name) const {
        // Only the buttons now on screen are searched. A player on another page of the chooser
        // gives -1 too, which the test with fifty players uses to know when to turn the page.
        const auto& buttons = game.view().players.buttons;
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            // The kind is compared as well as the name, so a page button or the button for a new
            // player can't be taken for a player.
            if (buttons[i].kind == PlayerButtonKind::Player && buttons[i].name == name) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    int new_player_button() const {
        // Relies on the chooser putting this button last: with two players the buttons are 0, 1
        // and 2, and this gives 2. It means something on the chooser only, since the name field
        // fills the same list with buttons of its own.
        return static_cast<int>(game.view().players.buttons.size()) - 1;
    }
    // From the menu: "사람 바꾸기", "새로 오신 분", the name typed, accepted.
    void add_player(std::string_view name) {
        // This command needs the menu on screen. A game that opened on the chooser is already past
        // this step, and the tests for that case press the button directly.
        ASSERT_TRUE(game.apply(Command::players()));
        ASSERT_TRUE(game.apply(Command::press(new_player_button())));
        ASSERT_EQ(game.view().state, PlayState::NameField);
        ASSERT_TRUE(game.type_text(name));
        // An accepted name both adds the player and makes them the one who plays, back on the
        // menu. A refused name also returns true here and leaves the name field open, so callers
        // look at the state or the current player.
        ASSERT_TRUE(game.apply(Command::confirm()));
    }
    void choose(std::string_view name) {
        // Works from the menu or from a chooser that is already open, such as after a removal or
        // at a start with two players.
        if (game.view().state == PlayState::Menu) {
            ASSERT_TRUE(game.apply(Command::players()));
        }
        // Checked before the press, so a missing name fails with that name in the message instead
        // of pressing button -1.
        ASSERT_GE(button_of(name), 0) << name;
        ASSERT_TRUE(game.apply(Command::press(button_of(name))));
        ASSERT_EQ(game.view().state, PlayState::Menu);
    }

    // The order of these members matters: records and log must be declared before game, which is
    // built from them and goes on using them, and so they are also destroyed after it.
    NoRecords records;
    SessionLogRecorder log;
    ChoiceGame game;
    // Sessions of killed games that this start turned into rows; 0 when the last game ended in the
    // ordinary way.
    std::size_t recovered = 0;
};

TEST(PlayersInPlayTest, TheFirstStartPlaysAsTheOnePlayerOnTheMenuAsEver) {
    FakeRosterStore store;
    Played played(store);
    EXPECT_EQ(played.view().state, PlayState::Menu);
    EXPECT_EQ(played.view().players.current, kFirstPlayer);
    EXPECT_EQ(played.view().kept_level, std::nullopt) << "nothing to go on from";
    ASSERT_TRUE(played.game.apply(Command::start()));
    let_question_settle(played.game);
    ASSERT_TRUE(played.game.apply(Command::answer(1)));
    ASSERT_TRUE(played.game.apply(Command::back()));
    // Going back in the middle of a level ends the session and writes its row; one game gives one
    // row, however few questions were answered.
    EXPECT_THAT(crlf_lines(store.rows_of(kFirstPlayer)), SizeIs(1));
}

TEST(PlayersInPlayTest, EachPlayersRowsGoToTheirOwnLog) {
    FakeRosterStore store;
    Played played(store);
    played.add_player("김영희");
    ASSERT_EQ(played.view().state, PlayState::Menu) << "the new player plays at once";
    // The number is copied out now, because the view's current player changes when the other one
    // is chosen further down.
    const PlayerId young = *played.view().players.current;
    EXPECT_NE(young, kFirstPlayer);
    EXPECT_EQ(played.view().players.current_name, "김영희");
    ASSERT_TRUE(played.game.apply(Command::start()));
    let_question_settle(played.game);
    ASSERT_TRUE(played.game.apply(Command::answer(1)));
    ASSERT_TRUE(played.game.apply(Command::back()));
    EXPECT_THAT(crlf_lines(store.rows_of(young)), SizeIs(1));
    EXPECT_THAT(crlf_lines(store.rows_of(kFirstPlayer)), SizeIs(0));

    played.choose(std::string(PLAYER_TEXTS.first_player_name));
    ASSERT_TRUE(played.game.apply(Command::start()));
    let_question_settle(played.game);
    // Option 0 is a wrong answer. The session counts all the same, and its row must go to the
    // first player.
    ASSERT_TRUE(played.game.apply(Command::answer(0)));
    ASSERT_TRUE(played.game.apply(Command::quit()));
    const auto first = crlf_lines(store.rows_of(kFirstPlayer));
    ASSERT_THAT(first, SizeIs(1));
    // The second field tells how the session ended; quitting in the middle of a level counts as
    // stopped.
    EXPECT_EQ(relko::testing::csv_fields(first[0])[1], "stopped");
    EXPECT_THAT(crlf_lines(store.rows_of(young)), SizeIs(1)) << "theirs unchanged";
}

// The records are asked for by the player's name once there are two, so
// that the report names them as the screen does; unnamed with one.
TEST(PlayersInPlayTest, TheRecordsAreReadForThePlayerByNameOnceThereAreTwo) {
    FakeRosterStore store;
    Played played(store);
    ASSERT_TRUE(played.game.apply(Command::open_records()));
    ASSERT_TRUE(played.game.apply(Command::back()));
    played.add_player("김영희");
    ASSERT_TRUE(played.game.apply(Command::open_records()));
    ASSERT_TRUE(played.game.apply(Command::back()));
    ASSERT_TRUE(played.game.apply(Command::open_records()));
    ASSERT_EQ(played.view().state, PlayState::Records);
    // One entry for each of the three openings and none for going back. The first is without a
    // name because there was one player then; the two later ones carry the new player's.
    EXPECT_EQ(played.records.asked, (std::vector<std::string>{"", "김영희", "김영희"}));
}

TEST(PlayersInPlayTest, ASecondPlayerMakesTheGameOpenOnTheChooser) {
    FakeRosterStore store;
    // Added before the game is built: who is in the roster at the start decides between the menu
    // and the chooser. A player added while the game runs leads to the menu instead.
    ASSERT_TRUE(store.add_player("Anna").ok());
    Played played(store);
    EXPECT_EQ(played.view().state, PlayState::Chooser);
    EXPECT_EQ(played.view().players.current, std::nullopt);
    EXPECT_FALSE(played.game.apply(Command::back())) << "someone must be chosen";
    // Starting is refused as well, since without a current player there would be no log for the
    // rows to go to.
    EXPECT_FALSE(played.game.apply(Command::start()));
    // Arrows and Space reach every button: two players, then "새로 오신 분".
    const auto& buttons = played.view().players.buttons;
    ASSERT_THAT(buttons, SizeIs(3));
    EXPECT_EQ(buttons[2].kind, PlayerButtonKind::NewPlayer);
    EXPECT_THAT(played.view().layout.options, SizeIs(3)) << "each button can be pressed";
    EXPECT_NE(buttons[0].color, buttons[1].color) << "a colour of their own";
    const int anna = played.button_of("Anna");
    // One button at a time, with the direction worked out anew from where the focus is, so it
    // doesn't matter on which side of Anna it began. A refused step ends the test.
    while (played.view().focus != anna) {
        ASSERT_TRUE(played.game.apply(Command::focus(
            anna > played.view().focus ? relko::FocusMove::Right : relko::FocusMove::Left)));
    }
    ASSERT_TRUE(played.game.apply(Command::confirm()));
    EXPECT_EQ(played.view().state, PlayState::Menu);
    EXPECT_EQ(played.view().players.current_name, "Anna");
    // The recorder was built on the first player's log, so this holds only if choosing Anna moved
    // it to hers.
    EXPECT_EQ(played.log.player(), played.view().players.current) << "the log follows";
}

TEST(PlayersInPlayTest, NamesThatCannotBeTakenGetTheirKindMessage) {
    struct Case {
        std::string typed;
        RosterProblem problem;
    };
    // Spaces alone count as no name. The first player's name is taken although no test added it,
    // and "ANNA" collides with "Anna" because capitals make no difference. The last case ends in a
    // control character.
    const std::vector<Case> cases = {
        {"", RosterProblem::empty_name},
        {"   ", RosterProblem::empty_name},
        {"처음 하신 분", RosterProblem::name_taken},
        {"ANNA", RosterProblem::name_taken},
        {"abc\x01", RosterProblem::unusable_character},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.typed);
        // A new store for each case, so that each begins with the same two players and a name
        // wrongly accepted in one can't spoil the next.
        FakeRosterStore store;
        ASSERT_TRUE(store.add_player("Anna").ok());
        Played played(store);
        // No trip through the menu: with two players the game has opened on the chooser.
        ASSERT_TRUE(played.game.apply(Command::press(played.new_player_button())));
        // Typing is accepted even for the empty text and the control character; these names are
        // judged only when confirmed.
        ASSERT_TRUE(played.game.type_text(one.typed));
        ASSERT_TRUE(played.game.apply(Command::confirm()));
        EXPECT_EQ(played.view().state, PlayState::NameField) << "the name can be mended";
        // The reason is kept in the view beside the open field, from which the screen takes its
        // message.
        EXPECT_EQ(played.view().players.problem, one.problem);
        EXPECT_EQ(store.roster().size(), 2u);
    }
}

TEST(PlayersInPlayTest, TheNameFieldTakesTheInputMethodsTextAndEndsAtTwelveCharacters) {
    FakeRosterStore store;
    Played played(store);
    // The game is still on the menu here, where typed text is refused.
    EXPECT_FALSE(played.game.type_text("가")) << "only in the name field";
    ASSERT_TRUE(played.game.apply(Command::players()));
    ASSERT_TRUE(played.game.apply(Command::press(played.new_player_button())));
    // Unfinished text from the input method is held apart from the name; only type_text adds to
    // what is typed.
    ASSERT_TRUE(played.game.compose_text("ㄱ"));
    EXPECT_EQ(played.view().players.composing, "ㄱ");
    ASSERT_TRUE(played.game.type_text("김"));
    EXPECT_EQ(played.view().players.composing, "") << "composed into the name";
    ASSERT_TRUE(played.game.type_text("영희"));
    // Erasing takes off a whole character, not a byte: "김영희" becomes "김영", though each of these
    // letters is three bytes long in UTF-8.
    ASSERT_TRUE(played.game.apply(Command::erase()));
    EXPECT_EQ(played.view().players.typed, "김영");
    // Twelve characters on top of the two already there would make 14. The call still returns
    // true, but the text is refused whole and not cut to the ten that would fit.
    ASSERT_TRUE(played.game.type_text("수한무거북이와두루미삼천"));
    EXPECT_EQ(played.view().players.problem, RosterProblem::name_too_long);
    EXPECT_EQ(played.view().players.typed, "김영") << "nothing past twelve is taken";
    // Ten characters this time: 2 + 10 = 12, exactly the longest name allowed, so the limit itself
    // is still accepted.
    ASSERT_TRUE(played.game.type_text("수한무거북이와두루미"));
    EXPECT_EQ(visible_length(played.view().players.typed), kLongestName);
    ASSERT_TRUE(played.game.apply(Command::back()));
    EXPECT_EQ(played.view().state, PlayState::Chooser) << "Escape leaves the field unsaved";
    EXPECT_EQ(store.roster().size(), 1u);
}

TEST(PlayersInPlayTest, TheLevelReachedIsOfferedToThatPlayerOnly) {
    FakeRosterStore store;
    Played played(store);
    ASSERT_TRUE(played.game.apply(Command::start()));
    played.finish_level();
    ASSERT_EQ(played.view().state, PlayState::LevelComplete);
    ASSERT_TRUE(played.game.apply(Command::next()));
    // Levels are counted from 0 in the code, so 1 is the second level.
    ASSERT_EQ(played.view().level_index(), 1);
    let_question_settle(played.game);
    ASSERT_TRUE(played.game.apply(Command::answer(1)));
    ASSERT_TRUE(played.game.apply(Command::back()));
    ASSERT_EQ(played.view().kept_level, 1) << "left on the second level";
    // The text for the player counts from one: index 1 is shown as level 2.
    EXPECT_EQ(resume_text(*played.view().kept_level), "이어 하기: 2단계부터");
    // The page is told its plain start gives way to "처음부터" then.
    FixedMeasures measures;
    ASSERT_TRUE(played.game.build_scene(measures).players.has_value());
    EXPECT_FALSE(played.game.build_scene(measures).players->start);

    played.add_player("Anna");
    // The kept level belongs to the player and not to the game, so the switch to Anna must clear
    // what the first player was offered.
    EXPECT_EQ(played.view().kept_level, std::nullopt) << "a new player starts at the first";
    ASSERT_TRUE(played.game.build_scene(measures).players.has_value());
    EXPECT_TRUE(played.game.build_scene(measures).players->start) << "nothing to go on from";
    played.choose(std::string(PLAYER_TEXTS.first_player_name));
    EXPECT_EQ(played.view().kept_level, 1);
    // Resuming opens the kept level; a plain start would begin at the first.
    ASSERT_TRUE(played.game.apply(Command::resume()));
    EXPECT_EQ(played.view().level_index(), 1);
    played.finish_level();
    ASSERT_TRUE(played.game.apply(Command::next()));
    // The second level was finished just above and this is the third and last, so the game is
    // complete instead of offering another level.
    played.finish_level();
    ASSERT_EQ(played.view().state, PlayState::GameComplete);
    ASSERT_TRUE(played.game.apply(Command::menu()));
    EXPECT_EQ(played.view().kept_level, std::nullopt) << "a game that reached the end starts over";
}

// The menu's "이름 고치기": the name changed in place (the same player, the
// same log), or the player removed behind "정말 지울까요?", whose Space keeps
// them; a removal moves their log aside and the chooser says so.
// Every choice of the fullest menu (going on, from the start, switching,
// renaming, the guide, the records, "늘 읽어 주기") is a drawn button in every shape of
// screen: inside it, clear of the others and of the keys' hints, and the
// keys reach each one in order.
TEST(PlayersInPlayTest, TheFullestMenuFitsEveryScreenAndTheKeysReachEachChoice) {
    FakeRosterStore store;
    Played played(store);
    // The fullest menu needs two things: a level to go on from, made by finishing the first level
    // and leaving the second, and a second player, without whom there is nobody to switch to.
    ASSERT_TRUE(played.game.apply(Command::start()));
    played.finish_level();
    ASSERT_TRUE(played.game.apply(Command::next()));
    ASSERT_TRUE(played.game.apply(Command::back()));
    played.add_player("Anna");
    // Adding Anna made her the current player, and she has no level to go on from; the first
    // player must be chosen again to get every choice.
    played.choose(std::string(PLAYER_TEXTS.first_player_name));
    ASSERT_EQ(played.view().state, PlayState::Menu);
    // In the order of the buttons on screen. The list is used twice: to check each button's
    // command, and to count the key presses to the last one.
    const std::vector<Command> expected{Command::resume(),     Command::start(),
                                        Command::players(),    Command::edit_player(),
                                        Command::open_guide(), Command::open_records(),
                                        Command::always_read()};
    FixedMeasures measures;
    // Two wide screens and two tall ones. The lowest, 560 high, leaves the least room for seven
    // buttons.
    for (const ScreenSize size : {ScreenSize{1440, 900}, ScreenSize{900, 1950},
                                  ScreenSize{900, 1400}, ScreenSize{1200, 560}}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        // The layout changes under a running game that stays on the menu, so only the places of
        // the buttons may differ from one size to the next.
        played.game.set_layout(layout_for_screen(size));
        const std::vector<SceneButton>& buttons = played.game.build_scene(measures).buttons;
        ASSERT_EQ(buttons.size(), expected.size());
        // Under the greeting of who plays, which stands under the subtitle.
        EXPECT_GT(buttons.front().rect.y, menu_text_places(played.game.layout()).greeting_y + 20);
        const Rect screen{0, 0, size.width, size.height};
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            EXPECT_EQ(buttons[i].command, expected[i]) << buttons[i].label;
            // The top left corner and the right edge are checked here; the bottom edge has its
            // own, stricter check below.
            EXPECT_TRUE(screen.contains(buttons[i].rect.x, buttons[i].rect.y) &&
                        buttons[i].rect.right() <= size.width)
                << buttons[i].label;
            // The keys' hints keep the foot of the screen.
            EXPECT_LE(buttons[i].rect.bottom(), size.height - 60) << buttons[i].label;
            // Comparing each button only with those before it covers every pair once: 21 pairs for
            // seven buttons.
            for (std::size_t j = 0; j < i; ++j) {
                const Rect& a = buttons[i].rect;
                const Rect& b = buttons[j].rect;
                // Two buttons overlap when they cross both sideways and up and down. The
                // comparisons are strict, so edges that only touch are allowed: a button ending at
                // 300 and one beginning at 300 pass.
                EXPECT_FALSE(a.x < b.right() && b.x < a.right() && a.y < b.bottom() &&
                             b.y < a.bottom())
                    << buttons[i].label << " / " << buttons[j].label;
            }
        }
    }
    // Six steps take the focus from the first of seven choices to the last. The steps aren't
    // checked one by one; the switch turned on by the confirm below shows where they ended.
    for (std::size_t i = 0; i + 1 < expected.size(); ++i) {
        played.game.apply(Command::focus(relko::FocusMove::Right));
    }
    ASSERT_TRUE(played.game.apply(Command::confirm()));
    EXPECT_EQ(played.view().state, PlayState::Menu) << "the last choice, the switch, by the keys";
    EXPECT_TRUE(played.game.reads_every_question());
    played.game.apply(Command::focus(relko::FocusMove::Left));
    ASSERT_TRUE(played.game.apply(Command::confirm()));
    EXPECT_EQ(played.view().state, PlayState::Records) << "the one before it";
}

// "늘 읽어 주기" is each player's own: switched on by one, kept under their
// key, and read anew as another is chosen.
TEST(PlayersInPlayTest, EachPlayersAlwaysReadIsTheirOwn) {
    class MemorySettings : public SettingsStore {
      public:
        // std::less<> lets find compare a string_view with the stored keys directly, without
        // building a string for each lookup.
        std::map<std::string, PlayerSettings, std::less<>> kept;
        PlayerSettings load(std::string_view player) override {
            const auto found = kept.find(player);
            // A player with nothing saved gets the default settings, in which the switch is off.
            return found == kept.end() ? PlayerSettings{} : found->second;
        }
        bool save(std::string_view player, const PlayerSettings& settings) override {
            // operator[] needs a key of the map's own type, so the view is copied; the map then
            // keeps the key after the caller's text is gone.
            kept[std::string(player)] = settings;
            return true;
        }
    } settings;
    FakeRosterStore store;
    Played played(store);
    played.game.use_settings(settings, "");
    played.add_player("Anna");
    const PlayerId anna = *played.view().players.current;
    ASSERT_EQ(played.view().state, PlayState::Menu);
    EXPECT_FALSE(played.game.reads_every_question());
    ASSERT_TRUE(played.game.apply(Command::always_read()));
    // Should nothing have been saved, operator[] would add default settings here, which differ
    // from PlayerSettings{true}, so the check would still fail as it must.
    EXPECT_EQ(settings.kept[settings_key(anna)], PlayerSettings{true}) << "under Anna's key";
    played.choose(std::string(PLAYER_TEXTS.first_player_name));
    EXPECT_FALSE(played.game.reads_every_question()) << "the first player's, still off";
    // Asked with count and not with operator[], which would itself add the entry. Choosing a
    // player reads their settings and must not save any.
    EXPECT_EQ(settings.kept.count(""), 0u);
    played.choose("Anna");
    EXPECT_TRUE(played.game.reads_every_question()) << "Anna's again";
}

// By touch the chooser rings no name until a key is used: a ring would read
// as a name chosen for the player.
TEST(PlayersInPlayTest, ByTouchTheChooserRingsNoNameUntilAKeyIsUsed) {
    FakeRosterStore store;
    // A temporary game that ends with this statement. The store outlives it and keeps Anna, so the
    // next line starts with two players and opens on the chooser.
    Played(store).add_player("Anna");
    Played played(store);  // the next start, with two players
    played.game.set_touch_pointer(true);
    ASSERT_EQ(played.view().state, PlayState::Chooser);
    FixedMeasures measures;
    // Builds the scene anew on each call, so it counts the frames as they are after the latest
    // command.
    const auto rings = [&] {
        const Canvas& canvas = played.game.build_scene(measures).canvas;
        return std::count_if(canvas.items.begin(), canvas.items.end(), [](const CanvasItem& item) {
            return std::holds_alternative<FocusFrame>(item);
        });
    };
    EXPECT_EQ(rings(), 0);
    ASSERT_TRUE(played.game.apply(Command::focus(relko::FocusMove::Right)));
    EXPECT_EQ(rings(), 1) << "the keys' focus shows once a key is used";
}

TEST(PlayersInPlayTest, RenamingAndRemovingAreBehindTheNameAndTheQuestion) {
    FakeRosterStore store;
    FixedMeasures measures;
    Played played(store);
    played.add_player("Anna");
    // Kept by number, since the name is about to change and the number is what shows that it is
    // still the same player.
    const PlayerId anna = *played.view().players.current;
    // A short game gives Anna one row, so that the removal at the end has something to move.
    ASSERT_TRUE(played.game.apply(Command::start()));
    let_question_settle(played.game);
    ASSERT_TRUE(played.game.apply(Command::answer(1)));
    ASSERT_TRUE(played.game.apply(Command::back()));

    ASSERT_TRUE(played.game.apply(Command::edit_player()));
    ASSERT_EQ(played.view().state, PlayState::NameField);
    EXPECT_EQ(played.view().players.typed, "Anna") << "the name as it is, to mend";
    // One erase for each letter of "Anna", leaving the field empty for the next name.
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(played.game.apply(Command::erase()));
    }
    ASSERT_TRUE(played.game.type_text("처음 하신 분"));
    // The first button of the name field accepts the name, as Space would; it is refused here
    // because the first player has it.
    ASSERT_TRUE(played.game.apply(Command::press(0)));
    EXPECT_EQ(played.view().players.problem, RosterProblem::name_taken);
    // Puts this name in place of the refused one still in the field and accepts it in one call.
    ASSERT_TRUE(played.game.give_name("안나"));
    ASSERT_EQ(played.view().state, PlayState::Menu);
    EXPECT_EQ(played.view().players.current, anna) << "the same player";
    EXPECT_EQ(played.view().players.current_name, "안나");
    // The rename must reach the store as well as the view, or the old name would be back at the
    // next start.
    EXPECT_EQ(store.roster().find(anna)->name, "안나");

    ASSERT_TRUE(played.game.apply(Command::edit_player()));
    const auto& buttons = played.view().players.buttons;
    // The kind is checked first because the presses below go by position; another button at 1
    // would make them do something else.
    ASSERT_EQ(buttons[1].kind, PlayerButtonKind::Remove);
    ASSERT_TRUE(played.game.apply(Command::press(1)));
    ASSERT_EQ(played.view().state, PlayState::RemoveQuestion);
    const Scene& question = played.game.build_scene(measures);
    ASSERT_TRUE(question.players.has_value());
    EXPECT_EQ(question.players->title, "정말 지울까요?");
    EXPECT_EQ(question.players->message,
              "안나 님을 목록에서 지웁니다. 기록은 지우지 않고 따로 옮겨 둡니다. 옮겨 두는 곳은 "
              "설명서에 적혀 있습니다.")
        << "what happens to their records, before anything is done";
    // The browser moves nothing: its rows stay where they are.
    const auto browser_message = [&] {
        // Switched on only while the message is read and then off again, so later scenes have the
        // words for the screen. The message is copied first, because the scene built next may say
        // something else.
        played.game.show_texts_on_page(true);
        const std::string message = played.game.build_scene(measures).players->message;
        played.game.show_texts_on_page(false);
        return message;
    };
    EXPECT_EQ(browser_message(),
              "안나 님을 목록에서 지웁니다. 기록은 지우지 않고 이 기기에 그대로 남겨 둡니다. "
              "지우시기 전에 기록 화면의 'CSV 내려받기'로 파일을 받아 두실 수 있습니다.");
    // On this question the focus begins on keeping the player, so a confirm without looking
    // removes nobody and returns to the name field.
    ASSERT_TRUE(played.game.apply(Command::confirm()));
    EXPECT_EQ(played.view().state, PlayState::NameField) << "Space keeps them";
    EXPECT_EQ(store.roster().size(), 2u);

    // The first press is the name field's remove button and asks the question again; nobody is
    // removed until the second.
    ASSERT_TRUE(played.game.apply(Command::press(1)));
    ASSERT_TRUE(played.game.apply(Command::press(1)));  // "지우기"
    ASSERT_EQ(played.view().state, PlayState::Chooser);
    EXPECT_EQ(store.roster().size(), 1u);
    EXPECT_EQ(played.view().players.current, std::nullopt) << "someone must be chosen";
    EXPECT_THAT(crlf_lines(store.removed_rows_of(anna)), SizeIs(1)) << "moved, never deleted";
    EXPECT_EQ(played.game.build_scene(measures).players->message, PLAYER_TEXTS.removed_log_kept);
    EXPECT_EQ(browser_message(), PLAYER_TEXTS.removed_log_kept_page);
    EXPECT_EQ(browser_message().find("옮겨"), std::string::npos) << "nothing was moved there";

    played.choose(std::string(PLAYER_TEXTS.first_player_name));
    ASSERT_TRUE(played.game.apply(Command::edit_player()));
    // With Anna gone one player is left, and the button for removing must not be offered for them.
    for (const PlayerButton& button : played.view().players.buttons) {
        EXPECT_NE(button.kind, PlayerButtonKind::Remove) << "the last player stays";
    }
}

// The chooser's buttons for a device of `players` at a screen size: every
// button inside the screen and apart from the others, each player one or
// two presses away, the first press from any page showing their page.
TEST(PlayersInPlayTest, EveryPlayerOfFiftyIsTwoPressesAwayAtEitherShape) {
    for (const ScreenSize screen : {ScreenSize{1440, 900}, ScreenSize{900, 1948}}) {
        for (const int count : {1, 2, 12, 13, 50}) {
            SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height) + ", " +
                         std::to_string(count) + " players");
            FakeRosterStore store;
            std::vector<std::string> names;
            // Begins at 1 because the store already holds the first player: for 50 players it adds
            // 49, and for 1 none.
            for (int i = 1; i < count; ++i) {
                names.push_back("이름" + std::to_string(i));
                ASSERT_TRUE(store.add_player(names.back()).ok());
            }
            names.push_back(std::string(PLAYER_TEXTS.first_player_name));
            Played played(store);
            played.game.set_layout(layout_for_screen(screen));
            // A single player starts on the menu, so the chooser has to be opened by hand; with
            // more it is already there.
            if (count == 1) {
                ASSERT_TRUE(played.game.apply(Command::players()));
            }
            ASSERT_EQ(played.view().state, PlayState::Chooser);
            const auto& rects = played.view().layout.options;
            // Each button needs its own rectangle at the same index, since presses go by that
            // index.
            ASSERT_EQ(rects.size(), played.view().players.buttons.size());
            for (std::size_t i = 0; i < rects.size(); ++i) {
                EXPECT_GE(rects[i].x, 0);
                EXPECT_GE(rects[i].y, 0);
                EXPECT_LE(rects[i].x + rects[i].w, screen.width);
                EXPECT_LE(rects[i].y + rects[i].h, screen.height);
                EXPECT_GE(rects[i].h, 60) << "large enough for a finger";
                for (std::size_t j = 0; j < i; ++j) {
                    const Rect& a = rects[i];
                    const Rect& b = rects[j];
                    // Being clear of each other in one direction is enough; edges that touch are
                    // allowed.
                    EXPECT_TRUE(a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y ||
                                b.y + b.h <= a.y)
                        << i << " and " << j << " overlap";
                }
            }
            // Every search below sets out from this page, so the presses are counted as for
            // someone who has just seen the chooser open.
            const int start_page = played.view().players.page;
            // One press of the page button of `page`, if the chooser shows one.
            const auto press_page = [&](int page) {
                const auto& buttons = played.view().players.buttons;
                for (std::size_t i = 0; i < buttons.size(); ++i) {
                    if (buttons[i].kind == PlayerButtonKind::Page && buttons[i].page == page) {
                        return played.game.apply(Command::press(static_cast<int>(i)));
                    }
                }
                // No button leads to that page. The returns to start_page leave this result
                // unread, as the chooser may be there already.
                return false;
            };
            for (const std::string& name : names) {
                SCOPED_TRACE(name);
                int presses = 1;
                // A name on the opening page never enters the loop and stays at one press. If the
                // opening page is 0 and the name is on page 2, page 1 is tried, then 0 again, then
                // 2, where it is found.
                for (int page = 0; played.button_of(name) < 0 && page < played.view().players.pages;
                     ++page) {
                    press_page(start_page);  // from the chooser as it opened, not counted
                    if (page != start_page && press_page(page)) {
                        // Set to 2, not added to: each try begins again from the opening page, so
                        // only the one page press that leads to the name counts.
                        presses = 2;
                    }
                }
                ASSERT_GE(played.button_of(name), 0) << "on a page the chooser shows";
                ASSERT_TRUE(played.game.apply(Command::press(played.button_of(name))));
                EXPECT_LE(presses, 2);
                EXPECT_EQ(played.view().players.current_name, name);
                // Choosing closed the chooser; it is opened again and put back on the opening
                // page, so that the next name is counted from the same place.
                ASSERT_TRUE(played.game.apply(Command::players()));
                press_page(start_page);
            }
        }
    }
}

// What the screens show of it, as the scene gives it to the painter and
// the page: a one-player device's menu as ever, the chooser's names in
// their colours, the name field's text and its kind message.
TEST(PlayersInPlayTest, TheScenesShowTheChooserTheFieldAndTheMenusChoices) {
    FakeRosterStore store;
    FixedMeasures measures;
    Played played(store);
    EXPECT_EQ(played.game.build_scene(measures).players, std::nullopt)
        << "one player with nothing to go on from: the menu as it has always been";
    played.add_player("Anna");
    const Scene& menu = played.game.build_scene(measures);
    ASSERT_TRUE(menu.players.has_value());
    EXPECT_EQ(menu.players->title, "Anna 님");
    // No button for going on, since Anna is new and has no kept level.
    ASSERT_THAT(menu.players->buttons, SizeIs(2));
    EXPECT_EQ(menu.players->buttons[0].label, "사람 바꾸기");
    EXPECT_EQ(menu.players->buttons[1].label, "이름 고치기");
    // -1 means that none of these two buttons has the focus, which is why the confirm below starts
    // a game instead of opening the chooser.
    EXPECT_EQ(menu.players->focus, -1) << "Space starts a game, as it always has";
    ASSERT_TRUE(played.game.apply(Command::confirm()));
    EXPECT_EQ(played.view().state, PlayState::Playing);
    ASSERT_TRUE(played.game.apply(Command::back()));

    ASSERT_TRUE(played.game.apply(Command::players()));
    const Scene& chooser = played.game.build_scene(measures);
    ASSERT_TRUE(chooser.players.has_value());
    EXPECT_EQ(chooser.players->title, "누가 하시나요?");
    std::vector<std::string> labels;
    for (const ChooserButton& button : chooser.players->buttons) {
        labels.push_back(button.label);
    }
    // Anna comes first although the first player was in the roster before her: the order is by
    // name and not by when they were added.
    EXPECT_THAT(labels, ::testing::ElementsAre("Anna", "처음 하신 분", "새로 오신 분"))
        << "by name, then the way to add one";
    // The colour is stored with the player as an index into PLAYER_COLORS, so it stays theirs
    // wherever their button stands.
    EXPECT_EQ(chooser.players->buttons[0].fill,
              PLAYER_COLORS[static_cast<std::size_t>(
                  store.roster().find(*played.view().players.current)->color)]);
    EXPECT_EQ(chooser.players->focus, 0) << "on the one who plays now";
    // Gathers the text that is really drawn. The scene also describes the chooser in its players
    // part, so each of the two has to be checked.
    const auto text_lines = [](const Scene& scene) {
        std::vector<std::string> texts;
        for (const CanvasItem& item : scene.canvas.items) {
            if (const auto* line = std::get_if<TextLine>(&item)) {
                texts.push_back(line->text);
            }
        }
        return texts;
    };
    // A superset, because the canvas holds other lines of text too, in an order that doesn't
    // matter here.
    EXPECT_THAT(text_lines(chooser), ::testing::IsSupersetOf({"누가 하시나요?", "Anna"}));

    ASSERT_TRUE(played.game.apply(Command::press(2)));
    ASSERT_TRUE(played.game.type_text("ANNA"));
    ASSERT_TRUE(played.game.compose_text("ㅂ"));
    const Scene& field = played.game.build_scene(measures);
    ASSERT_TRUE(field.players.has_value());
    EXPECT_EQ(field.players->typed, "ANNA");
    EXPECT_EQ(field.players->composing, "ㅂ");
    ASSERT_TRUE(field.players->field.has_value());
    EXPECT_THAT(text_lines(field), ::testing::Contains("ㅂ")) << "the composition shows";
    // An empty composition clears the unfinished letter without adding it, so the name confirmed
    // next is plain "ANNA", which is taken.
    ASSERT_TRUE(played.game.compose_text(""));
    ASSERT_TRUE(played.game.apply(Command::confirm()));
    EXPECT_EQ(played.game.build_scene(measures).players->message, PLAYER_TEXTS.name_taken);
}

// The files of a real folder: two players' rows in their own logs beside
// each other, and a game killed on its third level offered there again.
TEST(PlayersInPlayFilesTest, TwoPlayersRowsLandInTheirOwnLogsAndAKilledGameResumes) {
    PlayerFilesPlace place("players-in-play");
    PlayerFiles store = place.store();
    {
        // The game lives only in this block. Leaving it drops the game in the middle of a level,
        // while the folder stays for the next start to read.
        Played played(store);
        ASSERT_TRUE(played.game.apply(Command::start()));
        let_question_settle(played.game);
        ASSERT_TRUE(played.game.apply(Command::answer(1)));
        ASSERT_TRUE(played.game.apply(Command::back()));
        played.add_player("김영희");
        ASSERT_TRUE(played.game.apply(Command::start()));
        // Two levels finished here and below give four right answers; the one on the third level
        // makes five, the number looked for in the recovered row.
        played.finish_level();
        ASSERT_TRUE(played.game.apply(Command::next()));
        played.finish_level();
        ASSERT_TRUE(played.game.apply(Command::next()));
        ASSERT_EQ(played.view().level_index(), 2);
        let_question_settle(played.game);
        ASSERT_TRUE(played.game.apply(Command::answer(1)));
        // Killed here: no finish, no row; the journal stays.
    }
    const auto first = place.log_of(place.logs());
    EXPECT_THAT(csv_rows(first), SizeIs(1)) << "today's log in today's place";
    // A second store on the same folder stands for the next start of the program: what it knows of
    // the players it must read from the files.
    PlayerFiles after = place.store();
    Played again(after);
    // Only the new player's game was cut off; the first player's had ended by going back and
    // already had its row.
    EXPECT_EQ(again.recovered, 1u);
    ASSERT_EQ(again.view().state, PlayState::Chooser);
    again.choose("김영희");
    EXPECT_EQ(again.view().kept_level, 2) << "the killed game goes on at its level";
    const PlayerId young = *again.view().players.current;
    const auto theirs = csv_rows(place.log_of(place.folder_of(young)));
    ASSERT_THAT(theirs, SizeIs(1));
    // The eighth field of the row: 2 + 2 + 1 = 5, so the answer given just before the end was in
    // the journal too.
    EXPECT_EQ(relko::testing::csv_fields(theirs[0])[7], "5") << "every first answer counted";
    EXPECT_THAT(csv_rows(first), SizeIs(1)) << "the first player's log unchanged";
}

}  // namespace
}  // namespace boramnip::testing
