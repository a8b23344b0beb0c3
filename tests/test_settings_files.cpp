// The players' settings as they are kept: the text (read back, or refused
// when damaged), the desktop's files beside the log (missing, damaged, a
// link or a folder in the file's place, another player's folder, the
// fallback folder) and the page's storage (through a stand-in).
#include "content/player_settings.h"
#include "file_bytes.h"
#include "platform/page_settings.h"
#include "platform/settings_file.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace boramnip {
namespace {

namespace fs = std::filesystem;
using relko::testing::read_bytes;
using relko::testing::write_bytes;

// The file and folder names expected below are built from this prefix, as in kGame plus
// "_settings.csv" and kGame plus "_players".
constexpr const char* kGame = "kestro_67_boramnip";

// The reader answers nullopt for damaged text rather than a default, so a caller can tell damage
// from a setting that is off. Turning that into the default is left to load().
TEST(SettingsTextTest, ReadsBackWhatItWritesAndRefusesAnythingElse) {
    for (const bool on : {false, true}) {
        const PlayerSettings settings{on};
        EXPECT_EQ(read_settings_text(settings_text(settings)), settings);
    }
    // The exact bytes are pinned, including the CRLF after the last line; the reader relies on
    // that ending to notice a text cut short.
    EXPECT_EQ(settings_text(PlayerSettings{true}), "setting,value\r\nread_every_question,1\r\n");
    // A setting of a later version is passed over.
    EXPECT_EQ(read_settings_text("setting,value\r\nread_every_question,1\r\nvolume,7\r\n"),
              PlayerSettings{true});
    // Most rows differ from a good text in a single way. The one cut short has a complete value
    // and lacks just its final CRLF, and the one with the setting twice is refused outright
    // instead of letting the first or last value win.
    const struct {
        const char* what;
        std::string text;
    } damaged[] = {
        {"empty", ""},
        {"the header alone", "setting,value\r\n"},
        {"another header", "name,value\r\nread_every_question,1\r\n"},
        {"a byte order mark", "\xEF\xBB\xBFsetting,value\r\nread_every_question,1\r\n"},
        {"cut short", "setting,value\r\nread_every_question,1"},
        {"a value neither 0 nor 1", "setting,value\r\nread_every_question,yes\r\n"},
        {"no value", "setting,value\r\nread_every_question\r\n"},
        {"a field too many", "setting,value\r\nread_every_question,1,1\r\n"},
        {"twice", "setting,value\r\nread_every_question,1\r\nread_every_question,0\r\n"},
        {"bare line ends", "setting,value\nread_every_question,1\n"},
        {"a NUL inside", std::string("setting,value\r\nread_every_question,") + '\0' + "\r\n"},
    };
    for (const auto& entry : damaged) {
        EXPECT_EQ(read_settings_text(entry.text), std::nullopt) << entry.what;
    }
}

// Each test gets its own temporary folder, in which neither the log's folder nor the fallback
// exists until a test or a save makes it.
class SettingsFilesTest : public ::testing::Test {
  protected:
    fs::path log_dir() const { return dir_.path() / "session_logs"; }
    fs::path fallback_dir() const { return dir_.path() / "fallback"; }
    fs::path file() const { return log_dir() / (std::string(kGame) + "_settings.csv"); }

    // Must be declared before files_, whose initializer already asks for paths inside this folder.
    relko::testing::TempDir dir_{"boramnip-settings"};
    SettingsFiles files_{kGame, relko::SessionLogPlace{log_dir(), fallback_dir()}};
};

// An empty key stands for the first player, whose file lies directly in the log's folder.
TEST_F(SettingsFilesTest, MissingIsOffAndASaveIsReadBackBesideTheLog) {
    EXPECT_EQ(files_.load(""), PlayerSettings{});
    ASSERT_TRUE(files_.save("", PlayerSettings{true})) << "the log's folder made when missing";
    EXPECT_EQ(files_.file_of(""), file());
    EXPECT_EQ(read_bytes(file()), settings_text(PlayerSettings{true}));
    EXPECT_EQ(files_.load(""), PlayerSettings{true});
    // Another copy of the store (the next start) reads the same.
    SettingsFiles next{kGame, relko::SessionLogPlace{log_dir(), fallback_dir()}};
    EXPECT_EQ(next.load(""), PlayerSettings{true});
    ASSERT_TRUE(files_.save("", PlayerSettings{false}));
    // The second store had already loaded true, so this also shows that load() reads the file
    // again rather than repeating an earlier answer.
    EXPECT_EQ(next.load(""), PlayerSettings{false});
    // Nothing left beside it: no temporary file.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(log_dir())) {
        ++entries;
    }
    // The one entry is the settings file itself, after two saves.
    EXPECT_EQ(entries, 1);
}

TEST_F(SettingsFilesTest, ADamagedFileIsOffAndTheNextSaveReplacesIt) {
    fs::create_directories(log_dir());
    // The NUL bytes need an explicit length, since a string built from the bare literal would stop
    // at the first one and be empty.
    for (const std::string& damaged : {std::string("setting,value\r\nread_every_question,"),
                                       std::string("\0\0\0\0", 4), std::string(10000, '1')}) {
        write_bytes(file(), damaged);
        EXPECT_EQ(files_.load(""), PlayerSettings{}) << damaged.size() << " bytes";
    }
    // A large file that begins like one is not read as one either.
    write_bytes(file(), settings_text(PlayerSettings{true}) + std::string(8000, 'x') + "\r\n");
    // The file's first two lines are complete and valid. A reader that took a limited number of
    // bytes and parsed what it had could turn the setting on here.
    EXPECT_EQ(files_.load(""), PlayerSettings{});
    ASSERT_TRUE(files_.save("", PlayerSettings{true}));
    EXPECT_EQ(files_.load(""), PlayerSettings{true});
}

// The target holds a valid text with the setting on, so following the link would show in either
// direction: load() would return true, and saving false would change the target's bytes.
TEST_F(SettingsFilesTest, ALinkInTheFilesPlaceIsNeverFollowed) {
    fs::create_directories(log_dir());
    const fs::path elsewhere = dir_.path() / "someone_elses.txt";
    const std::string theirs = settings_text(PlayerSettings{true});
    write_bytes(elsewhere, theirs);
    std::error_code ec;
    fs::create_symlink(elsewhere, file(), ec);
    // Creating links can be refused by the system or the file system, and then there is nothing to
    // test.
    if (ec) {
        GTEST_SKIP() << "no links here: " << ec.message();
    }
    EXPECT_EQ(files_.load(""), PlayerSettings{}) << "not read through the link";
    ASSERT_TRUE(files_.save("", PlayerSettings{false}));
    // symlink_status describes the link itself; status would follow it and report on the target.
    EXPECT_FALSE(fs::is_symlink(fs::symlink_status(file())))
        << "the link replaced, not written through";
    EXPECT_EQ(read_bytes(elsewhere), theirs) << "its target untouched";
    EXPECT_EQ(files_.load(""), PlayerSettings{false});
}

TEST_F(SettingsFilesTest, AFolderInTheFilesPlaceIsOffAndTheSaveGoesToTheFallback) {
    // This makes the log's folder too, as the parent, so just the file's own place is blocked and
    // the folder around it stays usable.
    fs::create_directories(file());
    EXPECT_EQ(files_.load(""), PlayerSettings{});
    ASSERT_TRUE(files_.save("", PlayerSettings{true}));
    EXPECT_TRUE(fs::is_directory(file())) << "nothing of it removed";
    // load() has to go on to the fallback when the first place holds something that is not a file,
    // or the save just reported as successful would seem lost.
    EXPECT_EQ(files_.load(""), PlayerSettings{true}) << "read back from the fallback";
    // The folder gone, the next save is beside the log again and the
    // fallback's copy goes, so that an older one never wins.
    fs::remove(file());
    ASSERT_TRUE(files_.save("", PlayerSettings{false}));
    // With true left in the fallback and false beside the log, losing the newer file would bring
    // the old true back.
    EXPECT_FALSE(fs::exists(fallback_dir() / file().filename()));
    EXPECT_EQ(files_.load(""), PlayerSettings{false});
}

// Players other than the first have a folder each under the players folder, and that folder must
// exist before a save. save() refuses instead of creating it, while load() answers with the
// defaults in either case.
TEST_F(SettingsFilesTest, EachPlayerHasTheirOwnAndAKeyOfNoPlayerHasNone) {
    const fs::path players = log_dir() / (std::string(kGame) + "_players");
    EXPECT_FALSE(files_.save("2", PlayerSettings{true})) << "a player with no folder";
    EXPECT_FALSE(fs::exists(players)) << "no folder made for them: it would list them again";
    fs::create_directories(players / "2");
    ASSERT_TRUE(files_.save("2", PlayerSettings{true}));
    EXPECT_EQ(files_.file_of("2"), log_dir() / (std::string(kGame) + "_players") / "2" /
                                       (std::string(kGame) + "_settings.csv"));
    EXPECT_EQ(files_.load("2"), PlayerSettings{true});
    EXPECT_EQ(files_.load(""), PlayerSettings{}) << "the first player's are apart";
    EXPECT_EQ(files_.load("3"), PlayerSettings{});
    // A key has to be a plain positive number in its one usual spelling: "02" would be a second
    // name for player 2. Used as a path, "2/../.." would climb from the players folder back to the
    // log's folder and so reach the first player's file.
    for (const char* key : {"02", "-1", "0", "x", "2/../..", "../2", " 2"}) {
        EXPECT_EQ(files_.file_of(key), std::nullopt) << key;
        EXPECT_FALSE(files_.save(key, PlayerSettings{true})) << key;
        EXPECT_EQ(files_.load(key), PlayerSettings{}) << key;
    }
}

// Both places fail here, so save() has to report false and load() fall back to the defaults. An
// exception from the file system would fail the test.
TEST_F(SettingsFilesTest, NeitherFolderWritableKeepsNothingAndRaisesNothing) {
    // A file where each folder would go: no folder can be made there.
    write_bytes(dir_.path() / "blocked", "x");
    SettingsFiles blocked{kGame, relko::SessionLogPlace{dir_.path() / "blocked" / "logs",
                                                        dir_.path() / "blocked" / "fallback"}};
    EXPECT_FALSE(blocked.save("", PlayerSettings{true}));
    EXPECT_EQ(blocked.load(""), PlayerSettings{});
}

// The page's storage, as web/page/settings-storage.js answers.
class StandInPageStorage : public PageSettingsStorage {
  public:
    // The transparent comparator lets get() look up a string_view without building a std::string
    // first.
    std::map<std::string, std::string, std::less<>> kept;
    // Blocks put() alone; get() goes on answering with what was stored before.
    bool refuses = false;
    std::optional<std::string> get(std::string_view player) override {
        // find() leaves the map as it is, where operator[] would add an empty text for a player
        // who has none.
        const auto found = kept.find(player);
        return found == kept.end() ? std::nullopt : std::optional<std::string>(found->second);
    }
    bool put(std::string_view player, std::string_view text) override {
        if (refuses) {
            return false;
        }
        kept[std::string(player)] = std::string(text);
        return true;
    }
};

// The test changes the storage behind the settings object between calls, so each load() must
// reflect what the storage holds at that moment.
TEST(PageSettingsTest, KeptUnderThePlayersKeyAndOffWhenMissingDamagedOrRefused) {
    StandInPageStorage storage;
    PageSettings settings(storage);
    EXPECT_EQ(settings.load(""), PlayerSettings{});
    ASSERT_TRUE(settings.save("", PlayerSettings{true}));
    EXPECT_EQ(storage.kept[""], settings_text(PlayerSettings{true}));
    EXPECT_EQ(settings.load(""), PlayerSettings{true});
    EXPECT_EQ(settings.load("2"), PlayerSettings{}) << "another player's apart";
    storage.kept["2"] = "read_every_question=1";
    EXPECT_EQ(settings.load("2"), PlayerSettings{}) << "damaged";
    // The text starts with a complete, valid setting, so the refusal has to come from what follows
    // it or from the length, not from a bad beginning.
    storage.kept["2"] = settings_text(PlayerSettings{true}) + std::string(5000, ' ');
    EXPECT_EQ(settings.load("2"), PlayerSettings{}) << "far too long to be the game's";
    storage.refuses = true;
    EXPECT_FALSE(settings.save("", PlayerSettings{false}));
    // A refused save must not leave its value in memory: load() still gives the stored true, not
    // the false that was turned down.
    EXPECT_EQ(settings.load(""), PlayerSettings{true}) << "what was kept stays";
}

}  // namespace
}  // namespace boramnip
