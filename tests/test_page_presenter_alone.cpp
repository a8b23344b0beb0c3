// The page presenter with no media library: the scene of the game (no SDL
// either) and a command sink are all it knows; a scripted page takes what it
// sends. This program links no SDL.
#include "app/choice_game.h"
#include "fake_browser_page.h"
#include "fixed_measures.h"
#include "page/page_presenter.h"
#include "scene_levels.h"

#include <gmock/gmock.h>

#include <vector>

namespace boramnip::testing {
namespace {

class NoRecords : public RecordsReader {
  public:
    RecordsShown read() override { return {}; }
};

// The game as the page presenter reaches it, keeping the sizes it asked for.
class GameSink : public CommandSink {
  public:
    explicit GameSink(ChoiceGame& game) : game_(game) {}
    bool apply(const Command& command) override { return game_.apply(command); }
    void use_drawing_size(ScreenSize size) override { sizes.push_back(size); }
    void use_touch_pointer(bool) override {}
    std::vector<ScreenSize> sizes;

  private:
    ChoiceGame& game_;
};

class PagePresenterAloneTest : public ::testing::Test {
  protected:
    void frame() {
        presenter.before_update(sink);
        game.tick();
        presenter.after_draw(game.build_scene(measures));
    }

    NoRows rows;
    NoRecords records;
    FixedMeasures measures;
    ChoiceGame game{std::make_unique<SceneLevels>(), rows, records, layout_for_screen({1440, 900}),
                    1};
    GameSink sink{game};
    FakeBrowserPage page;
    ScopedBrowserPage installed{&page};
    PagePresenter presenter{ScreenSize{1440, 900}};
};

TEST_F(PagePresenterAloneTest, TheSceneGoesToThePageAndThePagesWordsToTheGame) {
    game.show_texts_on_page(true);
    frame();
    frame();
    ASSERT_EQ(page.states.size(), 1u) << "sent once while it stays the same";
    EXPECT_EQ(
        page.states[0],
        R"({"menuVisible": true, "hudVisible": false, "modalVisible": false, )"
        R"("blockPointer": true, "leftLines": [], "rightLines": [], "centerLine": "", )"
        R"("contentBlocks": [], "toastText": "", "modalKicker": "", "modalTitle": "", )"
        R"("modalBody": "", "modalLines": [], "primaryAction": "", "primaryLabel": "", )"
        R"("secondaryAction": "", "secondaryLabel": "", "thirdAction": "", "thirdLabel": "", )"
        R"("menuNote": ""})");
    EXPECT_EQ(page.guides.size(), 1u);
    EXPECT_THAT(page.boards, ::testing::ElementsAre(R"({"pieces": "", "prompt": "", )"
                                                    R"("options": [], "focus": -1, )"
                                                    R"("answering": false, "buttons": []})"));
    EXPECT_THAT(sink.sizes, ::testing::Each(ScreenSize{1440, 900}))
        << "no viewport: the design size";

    page.pending_actions.push_back("start");
    frame();
    EXPECT_EQ(game.view().state, PlayState::Playing);
    EXPECT_EQ(page.focus_calls, 1) << "the canvas gets the keys back";
    ASSERT_EQ(page.states.size(), 2u);
    EXPECT_THAT(page.states[1], ::testing::HasSubstr(R"("hudVisible": true)"));

    page.metrics = CanvasMetrics{};
    page.metrics->viewportWidth = 390;
    page.metrics->viewportHeight = 844;
    frame();
    EXPECT_EQ(sink.sizes.back(), (ScreenSize{900, 1948})) << "an upright phone's stage";
}

// The menu's switch "늘 읽어 주기": its state goes to the page apart from
// the state (whose seventeen members stay), at first and at each change
// only; the page's word switches it, and the keys stay on the page's button.
TEST_F(PagePresenterAloneTest, TheSwitchsStateGoesToThePageWhenItChanges) {
    game.show_texts_on_page(true);
    frame();
    frame();
    EXPECT_THAT(page.settings, ::testing::ElementsAre(R"({"alwaysRead": false})"));
    const std::size_t states = page.states.size();
    page.pending_actions.push_back("alwaysRead");
    frame();
    frame();
    EXPECT_TRUE(game.reads_every_question());
    EXPECT_THAT(page.settings,
                ::testing::ElementsAre(R"({"alwaysRead": false})", R"({"alwaysRead": true})"));
    EXPECT_EQ(page.states.size(), states) << "the state itself unchanged";
    EXPECT_EQ(page.focus_calls, 0) << "the keys stay on the switch";
    page.pending_actions.push_back("start");
    frame();
    EXPECT_EQ(page.settings.size(), 2u) << "nothing more while it stays";
    page.pending_actions.push_back("alwaysRead");
    frame();
    EXPECT_TRUE(game.reads_every_question()) << "the switch is the menu's";
}

}  // namespace
}  // namespace boramnip::testing
