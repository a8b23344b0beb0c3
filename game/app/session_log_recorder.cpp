#include "app/session_log_recorder.h"

#include "shared/utf8_path.h"

namespace boramnip {

SessionLogRecorder::SessionLogRecorder(std::unique_ptr<relko::SessionLogger> logger,
                                       std::shared_ptr<const relko::SessionClock> clock)
    : logger_(std::move(logger)), clock_(std::move(clock)) {}

void SessionLogRecorder::play_as(RosterStore& store, PlayerId player) {
    if (logger_->session()) {
        finished("stopped");
    }
    if (logger_->has_unwritten_rows()) {
        try {
            logger_->flush();
        } catch (const relko::SessionLogError&) {
            // The row stays in this log's journal, which the next start
            // turns into its row in this player's log.
        }
    }
    logger_ = store.session_log(player, clock_);
    ++logs_used_;
    store_ = &store;
    player_ = player;
}

void SessionLogRecorder::level_started(int level_index) {
    if (store_ != nullptr) {
        store_->level_started(player_, level_index);
    }
}

void SessionLogRecorder::level_finished(int level_index) {
    if (store_ != nullptr) {
        store_->level_finished(player_, level_index);
    }
}

void SessionLogRecorder::started(std::string_view language) {
    const std::string name(language);
    try {
        logger_->start(name);
    } catch (const relko::SessionLogError&) {
        // The folder cannot be made now; the game goes on and the row is
        // written by a later finish or at exit, once the folder is there.
        logger_->begin(name);
    }
}

void SessionLogRecorder::answered(bool correct, int score) {
    logger_->increment(correct ? relko::SessionCounter::correct_actions
                               : relko::SessionCounter::wrong_actions);
    logger_->set_counter(relko::SessionCounter::score, score);
    // The row the session would get if the program died now.
    logger_->checkpoint();
}

void SessionLogRecorder::player_acted() {
    logger_->note_input();
}

void SessionLogRecorder::helped() {
    logger_->increment(relko::SessionCounter::hints_used);
    logger_->checkpoint();
}

std::optional<std::string> SessionLogRecorder::finished(std::string_view status) {
    try {
        logger_->finish(std::string(status));
    } catch (const relko::SessionLogError&) {
        // The logger keeps the unwritten row and writes it with the next row,
        // or at exit; the player is not interrupted.
        return std::nullopt;
    }
    if (logger_->last_rows_went_elsewhere()) {
        return relko::path_to_utf8(logger_->last_written_file().parent_path());
    }
    return std::nullopt;
}

}  // namespace boramnip
