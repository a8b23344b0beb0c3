#include "platform/page_store.h"

#include "shared/log_file_io.h"
#include "shared/session_log_files.h"
#include "shared/session_log_schema.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <utility>

namespace boramnip {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

// FNV-1a, 64 bits: a name for a row's text that is the same on every run.
std::uint64_t text_hash(std::string_view text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

}  // namespace

std::vector<CarriedRow> carried_rows(std::string_view log) {
    if (log.starts_with(relko::kSessionLogHeader)) {
        log.remove_prefix(relko::kSessionLogHeader.size());
    }
    std::vector<CarriedRow> rows;
    std::map<std::string, int, std::less<>> seen;
    while (!log.empty()) {
        const std::size_t end = log.find(kLineEnd);
        const std::string_view line = log.substr(0, end);
        log.remove_prefix(end == std::string_view::npos ? log.size() : end + kLineEnd.size());
        if (line.empty()) {
            continue;
        }
        std::string text(line);
        text += kLineEnd;
        char id[48];
        std::snprintf(id, sizeof id, "earlier-%016llx-%d",
                      static_cast<unsigned long long>(text_hash(text)), seen[text]++);
        rows.push_back({id, std::move(text)});
    }
    return rows;
}

PageStore::PageStore(std::string game_key, PageLogStorage& page, std::string log)
    : game_key_(std::move(game_key)), page_(page), log_(std::move(log)) {}

std::string PageStore::open() {
    return page_.open(log_, relko::kSessionLogHeader);
}

void PageStore::keep_journal(std::string_view rows) {
    if (!journal_) {
        journal_ = Journal{page_.new_session()};
    }
    if (journal_->session.empty()) {
        return;
    }
    page_.put_journal(log_, journal_->session, journal_->next++, rows);
    ++changes_;
}

void PageStore::end_journal() {
    // A session's journal ends with its row, in the same transaction; a
    // journal ended without one stays, for a later visit to recover.
    journal_.reset();
}

std::string PageStore::add_rows(std::string_view rows) {
    // Rows without a journal of their own (none in this logger's use) are
    // a session of their own.
    const std::string session = journal_ ? journal_->session : page_.new_session();
    journal_.reset();
    if (!session.empty()) {
        page_.put_row(log_, session, relko::kSessionLogHeader, rows);
        ++changes_;
    }
    return {};
}

std::size_t PageStore::recover() {
    carry_over_earlier_log();
    return page_.recover(relko::kSessionLogHeader);
}

void PageStore::carry_over_earlier_log() {
    if (!log_.empty()) {
        return;
    }
    const std::optional<std::string> dir = page_.earlier_log_dir();
    if (!dir) {
        return;
    }
    // The sessions the earlier page's tabs left open become rows of that
    // log first, by the files' own recovery; the folder is a copy, so the
    // earlier storage stays as it was until everything is carried over.
    relko::SessionLogFiles earlier(
        game_key_, relko::SessionLogPlace{std::filesystem::path(*dir), std::nullopt});
    earlier.recover();
    const std::filesystem::path file = earlier.log_file();
    std::string text;
    if (const auto size = relko::log_io::file_size(file)) {
        auto read = relko::log_io::read_file(file, 0, static_cast<std::size_t>(*size));
        if (!read) {
            return;  // kept where it is, for the next visit to carry over
        }
        text = std::move(*read);
    }
    page_.carry_over(log_, relko::kSessionLogHeader, carried_rows(text));
    ++changes_;
}

}  // namespace boramnip
