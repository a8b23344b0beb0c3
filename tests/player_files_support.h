// What the tests of the players' files share: a store in a fresh folder on
// a test clock, a player's session played whole or left open as a killed
// program leaves it, and a log's rows with their right answers.
#pragma once

#include "platform/player_files.h"

#include "log_lines.h"
#include "temp_dir.h"
#include "test_clock.h"

#include <filesystem>
#include <string>
#include <vector>

namespace boramnip::testing {

inline constexpr std::string_view kGame = "g";
inline constexpr std::string_view kReport = "g_report.html";

class PlayerFilesPlace {
  public:
    explicit PlayerFilesPlace(const std::string& stem) : temp_(stem) {}

    const std::filesystem::path& root() const { return temp_.path(); }
    std::filesystem::path logs() const { return temp_.path() / "session_logs"; }
    std::filesystem::path fallback() const { return temp_.path() / "fallback"; }
    std::filesystem::path log_of(const std::filesystem::path& dir) const {
        return dir / "g_sessions.csv";
    }
    // The folder of a player other than the first, in the log's folder.
    std::filesystem::path folder_of(PlayerId player) const {
        return logs() / "g_players" / std::to_string(player);
    }

    relko::testing::TestClock clock{relko::testing::local(2025, 3, 14, 10, 2, 7)};

    // A program's store; every program makes its own.
    PlayerFiles store() const {
        return PlayerFiles(std::string(kGame), {logs(), fallback()}, {std::string(kReport)},
                           clock.shared());
    }

    // A whole session of `player` with `right` answers right.
    void play(RosterStore& store, PlayerId player, int right) {
        auto log = store.session_log(player, clock.shared());
        answer(*log, right);
        log->finish("completed");
    }
    // A session left open as a killed program leaves it: its journal, with
    // no program holding it.
    void leave_open(RosterStore& store, PlayerId player, int right) {
        auto log = store.session_log(player, clock.shared());
        answer(*log, right);
    }

  private:
    void answer(relko::SessionLogger& log, int right) {
        log.start();
        for (int i = 1; i <= right; ++i) {
            clock.pass(std::chrono::seconds(3));
            log.increment(relko::SessionCounter::correct_actions);
            log.set_counter(relko::SessionCounter::score, i);
            log.checkpoint();
        }
    }

    relko::testing::TempDir temp_;
};

// Each row of the log in `file` as its status and right answers
// ("completed 3"), in order; the header checked.
inline std::vector<std::string> sessions_in(const std::filesystem::path& file) {
    const std::string text = relko::testing::read_bytes(file);
    const auto lines = relko::testing::crlf_lines(text);
    std::vector<std::string> sessions;
    if (lines.empty()) {
        return sessions;
    }
    EXPECT_EQ(lines[0] + "\r\n", relko::testing::kSessionLogHeader) << file;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const auto fields = relko::testing::csv_fields(lines[i]);
        EXPECT_EQ(fields.size(), relko::kSessionColumnCount) << lines[i];
        if (fields.size() == relko::kSessionColumnCount) {
            sessions.push_back(fields[relko::column_index(relko::SessionColumn::status)] + " " +
                               fields[relko::column_index(relko::SessionColumn::correct_actions)]);
        }
    }
    return sessions;
}

}  // namespace boramnip::testing
