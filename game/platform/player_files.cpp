/*
 * Keeps one game's players on disk: the roster file, the players' own folders, and the folders of
 * removed players, moved aside. look() works out the state of the roster from the file and the
 * folders without writing anything. A change of the players takes the roster lock, looks anew,
 * alters the roster in memory and ends in save(), which the state found by that look may refuse.
 * Folders are made or moved before the save and put back when it fails. Logs, journals and
 * progress notes go where log_place() says.
 */
#include "platform/player_files.h"

#include "platform/progress_file.h"
#include "platform/roster_file.h"
#include "shared/log_file_io.h"
#include "shared/session_log_files.h"
#include "shared/utf8_path.h"

#include <algorithm>
#include <chrono>
#include <set>
#include <system_error>
#include <utility>

namespace boramnip {

namespace fs = std::filesystem;
namespace log_io = relko::log_io;

namespace {

// A change of the roster takes a few milliseconds; a program that keeps
// the lock longer is stuck, and the change is refused rather than waited
// for without end.
constexpr auto kLockPatience = std::chrono::seconds(10);
// Names a removed player's folder may take on one day.
constexpr int kMoveAttempts = 100;

// Asks about the path itself, so a link is reported as a link and not as what it points to. An
// error other than a missing path gives a type that is neither not_found, regular nor directory,
// so the two tests below refuse a path that could not be examined.
fs::file_type type_of(const fs::path& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type();
}

// Nothing, or a real folder: never a link, a file or anything else.
bool free_for_folder(const fs::path& dir) {
    const fs::file_type type = type_of(dir);
    return type == fs::file_type::not_found || type == fs::file_type::directory;
}

// Nothing, or a regular file: what may be replaced.
bool free_for_file(const fs::path& file) {
    const fs::file_type type = type_of(file);
    return type == fs::file_type::not_found || type == fs::file_type::regular;
}

// The main folder comes first, and callers rely on that: note_level() writes to the first one that
// works, and remove_player() reports the first one moved. A fallback equal to the main folder is
// dropped, so no folder is gone through twice.
std::vector<fs::path> dirs_of(const relko::SessionLogPlace& place) {
    std::vector<fs::path> dirs{place.dir};
    if (place.fallback && *place.fallback != place.dir) {
        dirs.push_back(*place.fallback);
    }
    return dirs;
}

}  // namespace

PlayerFiles::PlayerFiles(std::string game_key, relko::SessionLogPlace place,
                         std::vector<std::string> also_moved,
                         std::shared_ptr<const relko::SessionClock> clock)
    : folders_(std::move(game_key), std::move(place)),
      also_moved_(std::move(also_moved)),
      clock_(clock ? std::move(clock) : relko::system_session_clock()) {}

// Cut down to whole seconds: 10:20:30.9 becomes 10:20:30.
relko::LogTime PlayerFiles::now() const {
    return relko::LogTime{
        std::chrono::floor<std::chrono::seconds>(clock_->local_now()).time_since_epoch()};
}

// When the players folder or the player's own folder turns out to be a link or a file, the
// fallback becomes the only place, so that nothing is written through it. The first player is
// exempt, since their log lies in the log's folder itself. Without a fallback the place is
// returned unchanged.
relko::SessionLogPlace PlayerFiles::log_place(PlayerId player) const {
    relko::SessionLogPlace place = folders_.place_of(player);
    if (player != kFirstPlayer && place.fallback &&
        (!free_for_folder(folders_.players_dir(folders_.root().dir)) ||
         !free_for_folder(place.dir))) {
        return {*place.fallback, std::nullopt};
    }
    return place;
}

bool PlayerFiles::first_player_has_files() const {
    // The log's folder is the family's: only this game's files count.
    const relko::SessionLogFolders names(folders_.game_key(), folders_.root());
    // One log or progress file in any of these folders is enough; a journal alone does not count.
    for (const fs::path& dir : names.all()) {
        if (log_io::file_size(names.log_file_in(dir)) ||
            log_io::file_size(folders_.progress_file_in(dir))) {
            return true;
        }
    }
    return false;
}

// A note is a roster file that holds exactly one player. remove_player() leaves one in a folder
// moved aside, so if that folder is brought back, look() can list its player again from the note.
// A damaged note, or one with two rows, counts as none.
std::optional<Player> PlayerFiles::note_in(const fs::path& dir) const {
    const auto text = log_io::read_file(folders_.note_file_in(dir));
    if (!text) {
        return std::nullopt;
    }
    const RosterFileRows rows = read_roster_file(*text);
    if (!rows.whole || rows.players.size() != 1) {
        return std::nullopt;
    }
    return rows.players.front();
}

// The result carries the roster as it should be, the state of the file, whether the file needs
// writing (differs), and the text to keep aside when it is damaged. Only a look taken under the
// roster lock may be handed to save(), since another program can change the files after any other.
PlayerFiles::Look PlayerFiles::look() const {
    const fs::path file = folders_.roster_file();
    const relko::LogTime time = now();
    Look found{Roster::first_start(time), FileState::missing, false, {}};
    RosterFileRows rows;
    std::string kept_text;
    // Unless a regular file could be read, rows stays empty and the roster is built from the
    // folders alone. A blocked state is never changed further down, so save() still refuses it.
    switch (type_of(file)) {
        case fs::file_type::not_found:
            found.state = FileState::missing;
            break;
        case fs::file_type::regular:
            if (const auto text = log_io::read_file(file)) {
                kept_text = *text;
                rows = read_roster_file(*text);
                found.state = rows.whole ? FileState::kept : FileState::damaged;
                if (!rows.whole) {
                    found.damaged_text = *text;
                }
            } else {
                found.state = FileState::blocked;  // unreadable: never written over
            }
            break;
        default:
            found.state = FileState::blocked;  // a link, a folder, a FIFO: left alone
            break;
    }

    // A number stays taken while a folder of its player is kept, moved
    // aside included.
    PlayerId largest = std::max(rows.largest_id, kFirstPlayer);
    // Kept folders both reserve a number and bring their player back into the roster; folders
    // moved aside only reserve the number.
    std::set<PlayerId> with_folders;
    for (const fs::path& dir : dirs_of(folders_.root())) {
        for (const PlayerId id : folders_.player_folders_in(dir)) {
            with_folders.insert(id);
            largest = std::max(largest, id);
        }
        for (const PlayerId id : folders_.removed_players_in(dir)) {
            largest = std::max(largest, id);
        }
    }

    int left_out = 0;
    // With players 1 and 2 in the file, a kept folder 4 and a removed folder 6, largest is 6, so 7
    // is passed on, and player 4 is listed again below.
    found.roster = Roster::from_kept(std::move(rows.players), largest + 1, left_out);
    if (left_out > 0 && found.state == FileState::kept) {
        found.state = FileState::damaged;  // rows that break the rules
        found.damaged_text = kept_text;
    }
    // Rows tidied, or a file saved again in another form (a spreadsheet's
    // line ends): written anew in the game's own.
    found.differs = left_out > 0 || (found.state == FileState::kept &&
                                     roster_file_text(found.roster.players()) != kept_text);
    // The first player's folder is shared and proves nothing by being there, so their files stand
    // in for it.
    if (first_player_has_files()) {
        with_folders.insert(kFirstPlayer);
    }
    for (const PlayerId id : with_folders) {
        if (found.roster.find(id) == nullptr) {
            found.roster.list_again(id, time, note_in(folders_.place_of(id).dir));
            found.differs = true;
        }
    }
    if (found.roster.size() == 0) {
        // A device always has a player: on its first start, the first.
        found.roster.list_again(kFirstPlayer, time);
        found.differs = true;
    }
    // Without a roster, the first player alone is a first start, whether
    // or not they have played: nothing to write until the players change.
    if (found.state == FileState::missing && found.roster.size() == 1 &&
        found.roster.players().front().id == kFirstPlayer) {
        // Undoes what the steps above may have set, so that roster() takes no lock and makes no
        // folder on such a device.
        found.differs = false;
    }
    return found;
}

// Callers hold the result in a local until they return, so that the look, the folder moves and the
// save count as one step for other programs. An empty result means the change must be refused.
std::optional<relko::log_io::HeldLock> PlayerFiles::take_roster_lock() const {
    // A device's first change makes the log's folder, where the lock lies.
    std::error_code ignored;
    fs::create_directories(folders_.root().dir, ignored);
    return log_io::HeldLock::take(folders_.roster_lock(), kLockPatience);
}

// Only a taken name leads to another attempt: the first copy is named by the stamp alone, a second
// within the same second gets "-2" after it. A failed write ends the search at once, and save()
// then leaves the damaged file as it is.
bool PlayerFiles::keep_aside(const std::string& text) {
    // A stamp with no ':' in it, which Windows does not allow in a name.
    std::string stamp = relko::log_time_text(now());
    stamp.erase(
        std::remove_if(stamp.begin(), stamp.end(), [](char c) { return c == '-' || c == ':'; }),
        stamp.end());
    for (int attempt = 1; attempt <= kMoveAttempts; ++attempt) {
        const fs::path copy = folders_.damaged_roster_file(
            attempt == 1 ? stamp : stamp + "-" + std::to_string(attempt));
        if (type_of(copy) != fs::file_type::not_found) {
            continue;
        }
        if (!log_io::replace_file(copy, text).ok()) {
            return false;
        }
        kept_aside_.push_back(copy);
        return true;
    }
    return false;
}

// The order matters: the damaged text must be safely copied before the file is replaced, or the
// only record of those rows would be lost. The file's type is asked once more, just before
// writing.
bool PlayerFiles::save(const Roster& roster, const Look& look) {
    const fs::path file = folders_.roster_file();
    if (look.state == FileState::blocked || !free_for_file(file)) {
        return false;
    }
    if (look.state == FileState::damaged && !keep_aside(look.damaged_text)) {
        return false;
    }
    return log_io::replace_file(file, roster_file_text(roster.players())).ok();
}

// The first look needs no lock, so an intact roster is returned without waiting. If the lock
// cannot be had, the caller still gets the mended roster, in memory only, and the next call tries
// again.
Roster PlayerFiles::roster() {
    Look first = look();
    if (first.state == FileState::blocked ||
        (first.state != FileState::damaged && !first.differs)) {
        return std::move(first.roster);
    }
    // Mended under the lock, from a look that no other program can change.
    const auto lock = take_roster_lock();
    if (!lock) {
        return std::move(first.roster);
    }
    Look again = look();
    // Another program may have mended the file between the two looks; then there is nothing left
    // to write.
    if (again.state == FileState::damaged || again.differs) {
        save(again.roster, again);
    }
    return std::move(again.roster);
}

RosterChange PlayerFiles::add_player(std::string_view typed_name) {
    const auto lock = take_roster_lock();
    if (!lock) {
        return {0, RosterProblem::cannot_save};
    }
    Look found = look();
    // This alters only the roster in memory, so each refusal below simply drops it.
    const RosterChange change = found.roster.add(typed_name, now());
    if (!change.ok()) {
        return change;
    }
    // Asked before any folder is made, since save() would refuse this state anyway.
    if (found.state == FileState::blocked) {
        return {0, RosterProblem::cannot_save};
    }
    // The folder first: a roster naming a player always finds their folder.
    const fs::path dir = folders_.place_of(change.player).dir;
    std::error_code ec;
    fs::create_directories(folders_.players_dir(folders_.root().dir), ec);
    // The players folder is tested after it is made because a link to a folder may pass as already
    // made. create_directory() returns false for a folder that exists, so a new player never takes
    // over somebody's old files.
    if (ec || !free_for_folder(folders_.players_dir(folders_.root().dir)) ||
        !fs::create_directory(dir, ec) || ec) {
        return {0, RosterProblem::cannot_save};
    }
    if (!save(found.roster, found)) {
        // remove() deletes a folder only when it is empty, so nothing put there meanwhile can be
        // lost.
        fs::remove(dir, ec);  // empty, made just now
        return {0, RosterProblem::cannot_save};
    }
    return change;
}

// Only the roster changes: folders are named by the player's number, not by the name, so no file
// has to move.
std::optional<RosterProblem> PlayerFiles::rename_player(PlayerId player,
                                                        std::string_view typed_name) {
    const auto lock = take_roster_lock();
    if (!lock) {
        return RosterProblem::cannot_save;
    }
    Look found = look();
    if (const auto problem = found.roster.rename(player, typed_name)) {
        return problem;
    }
    if (!save(found.roster, found)) {
        return RosterProblem::cannot_save;
    }
    return std::nullopt;
}

// Tries the lock of each journal: one that can be taken belongs to no running game and is let go
// again at once, while a single one that cannot is enough to answer yes. A folder that does not
// exist has no journals.
bool PlayerFiles::in_play(PlayerId player) const {
    const relko::SessionLogFolders names(folders_.game_key(), log_place(player));
    for (const fs::path& dir : names.all()) {
        std::error_code ec;
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
            // A journal whose lock is held belongs to a copy of the game
            // that is running.
            const auto file = names.file_named(relko::path_to_utf8(it->path().filename()));
            if (file && file->kind == relko::SessionFileName::Kind::journal &&
                !log_io::HeldLock::try_take(names.lock_in(dir, file->id))) {
                return true;
            }
        }
    }
    return false;
}

// Has three results: nothing at all when the move failed, a Moved with an empty `to` when there
// was nothing to move, and otherwise the folder left and the folder made. move_aside() tells the
// last two apart by `to`.
std::optional<PlayerFiles::Moved> PlayerFiles::move_first_players_files(const fs::path& dir,
                                                                        std::string_view day) {
    // The first player's folder is the family's log folder: only this
    // game's files of theirs go, into a folder made for them.
    const relko::SessionLogFolders names(folders_.game_key(), folders_.root());
    std::vector<fs::path> files{names.log_file_in(dir), folders_.progress_file_in(dir)};
    for (const std::string& name : also_moved_) {
        files.push_back(dir / relko::path_from_utf8(name));
    }
    std::error_code ec;
    // Journals are collected before anything moves, since changing a folder while going through it
    // makes it uncertain which entries are seen.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const auto file = names.file_named(relko::path_to_utf8(it->path().filename()));
        if (file && file->kind == relko::SessionFileName::Kind::journal) {
            files.push_back(it->path());
        }
    }
    // The first names were listed without looking, and a player without a progress file, say, must
    // not make the whole move fail.
    files.erase(
        std::remove_if(files.begin(), files.end(),
                       [](const fs::path& f) { return type_of(f) == fs::file_type::not_found; }),
        files.end());
    if (files.empty()) {
        return Moved{};
    }
    fs::create_directories(folders_.removed_dir(dir), ec);
    for (int attempt = 1; attempt <= kMoveAttempts; ++attempt) {
        const fs::path to = folders_.removed_folder(dir, kFirstPlayer, day, attempt);
        // False without an error means that the folder is already there, so the next attempt's
        // name is tried; with an error, no other name would help.
        if (!fs::create_directory(to, ec)) {
            if (ec) {
                return std::nullopt;
            }
            continue;  // taken
        }
        std::vector<fs::path> done;
        for (const fs::path& file : files) {
            // All or nothing: when one file cannot be moved, those already moved go back. The new
            // folder is then removed only if it is empty, so a file that could not return is not
            // deleted with it.
            if (!log_io::move_to_new_name(file, to / file.filename()).ok()) {
                for (const fs::path& back : done) {
                    log_io::move_to_new_name(to / back.filename(), back);
                }
                fs::remove(to, ec);
                return std::nullopt;
            }
            done.push_back(file);
        }
        return Moved{dir, to};
    }
    return std::nullopt;
}

// Undoes move_aside(). Other players' folders were moved whole and go back whole, but the first
// player's files return one by one, because `from` is the shared log folder, which never moved.
// The note is written only after the save, so it is not among them.
void PlayerFiles::put_back(PlayerId player, const std::vector<Moved>& moved) {
    for (const Moved& m : moved) {
        if (player != kFirstPlayer) {
            log_io::move_to_new_name(m.to, m.from);
            continue;
        }
        std::error_code ec;
        std::vector<fs::path> files;
        for (fs::directory_iterator it(m.to, ec), end; !ec && it != end; it.increment(ec)) {
            files.push_back(it->path());
        }
        for (const fs::path& file : files) {
            log_io::move_to_new_name(file, m.from / file.filename());
        }
        fs::remove(m.to, ec);
    }
}

// Yields one entry for each folder in which the player had something, the main one first, and an
// empty list when they had nothing. If player 3 has a folder in both places and the second cannot
// be moved, the first is put back and the result is nothing at all.
std::optional<std::vector<PlayerFiles::Moved>> PlayerFiles::move_aside(PlayerId player) {
    const std::string day = relko::log_day_text(std::chrono::floor<std::chrono::days>(now()));
    std::vector<Moved> moved;
    for (const fs::path& dir : dirs_of(folders_.root())) {
        if (player == kFirstPlayer) {
            const auto done = move_first_players_files(dir, day);
            if (!done) {
                put_back(player, moved);
                return std::nullopt;
            }
            if (!done->to.empty()) {
                moved.push_back(*done);
            }
            continue;
        }
        const fs::path own = folders_.players_dir(dir) / std::to_string(player);
        if (type_of(own) != fs::file_type::directory) {
            continue;  // none here, or a link: nothing of theirs to move
        }
        std::error_code ec;
        fs::create_directories(folders_.removed_dir(dir), ec);
        bool done = false;
        for (int attempt = 1; attempt <= kMoveAttempts && !done; ++attempt) {
            const fs::path to = folders_.removed_folder(dir, player, day, attempt);
            // Unlike the first player's case, `to` must not exist yet, since the player's folder
            // itself takes that name.
            if (type_of(to) == fs::file_type::not_found && log_io::move_to_new_name(own, to).ok()) {
                moved.push_back({own, to});
                done = true;
            }
        }
        if (!done) {
            put_back(player, moved);
            return std::nullopt;
        }
    }
    return moved;
}

// The steps run from the harmless to the hard to undo: the roster's own rules, the recovery of
// open sessions, the test for a running game, the move, and last the save. A refusal before the
// move leaves the player's folder in place.
RemovedPlayer PlayerFiles::remove_player(PlayerId player) {
    const auto lock = take_roster_lock();
    if (!lock) {
        return {RosterProblem::cannot_save, {}};
    }
    Look found = look();
    const Player* const leaving = found.roster.find(player);
    if (leaving == nullptr) {
        return {RosterProblem::no_such_player, {}};
    }
    // A copy, because `leaving` points into the roster that remove() changes, and the note at the
    // end still needs the player.
    const Player kept = *leaving;
    if (const auto problem = found.roster.remove(player)) {
        return {problem, {}};
    }
    // Asked before the files move, so that they need not be put back after a save that is bound to
    // be refused.
    if (found.state == FileState::blocked) {
        return {RosterProblem::cannot_save, {}};
    }
    // Sessions a killed run left open become rows before the log moves.
    relko::SessionLogFiles(folders_.game_key(), log_place(player)).recover();
    if (in_play(player)) {
        return {RosterProblem::playing_now, {}};
    }
    const auto moved = move_aside(player);
    if (!moved) {
        return {RosterProblem::cannot_save, {}};
    }
    if (!save(found.roster, found)) {
        put_back(player, *moved);
        return {RosterProblem::cannot_save, {}};
    }
    // Whose log it is, for whoever finds the folder.
    for (const Moved& m : *moved) {
        log_io::replace_file(folders_.note_file_in(m.to), roster_file_text({kept}));
    }
    // When both places had a folder, the main one is named; the text is empty when the player had
    // no files to move.
    return {std::nullopt, moved->empty() ? std::string() : relko::path_to_utf8(moved->front().to)};
}

// Both folders may hold a note, since note_level() uses the fallback while the main one cannot be
// written. The later one wins: 10:05 in the fallback beats 10:00 in the main folder, and equal
// times leave the main one. A note that cannot be read is passed over.
std::optional<LevelReached> PlayerFiles::level_reached(PlayerId player) {
    std::optional<NotedProgress> latest;
    for (const fs::path& dir : dirs_of(log_place(player))) {
        const auto text = log_io::read_file(folders_.progress_file_in(dir));
        const auto noted = text ? read_progress_file(*text) : std::nullopt;
        if (noted && (!latest || noted->noted_at > latest->noted_at)) {
            latest = noted;
        }
    }
    if (!latest) {
        return std::nullopt;
    }
    return latest->reached;
}

void PlayerFiles::note_level(PlayerId player, LevelReached reached) {
    const std::string text = progress_file_text({reached, now()});
    // Beside the log the rows go to: the player's folder while it can be
    // written, else the fallback, as the journal does.
    for (const fs::path& dir : dirs_of(log_place(player))) {
        std::error_code ignored;
        fs::create_directories(dir, ignored);
        const fs::path file = folders_.progress_file_in(dir);
        // The first folder that takes the note ends the loop, so an older note may stay in the
        // other; level_reached() settles that by time. If no folder takes it, the caller is not
        // told.
        if (type_of(dir) == fs::file_type::directory && free_for_file(file) &&
            log_io::replace_file(file, text).ok()) {
            return;
        }
    }
}

// The place is worked out at this call, and the logger gets the caller's clock, not the one now()
// uses.
std::unique_ptr<relko::SessionLogger> PlayerFiles::session_log(
    PlayerId player, std::shared_ptr<const relko::SessionClock> clock) {
    return std::make_unique<relko::SessionLogger>(folders_.game_key(), log_place(player),
                                                  std::move(clock));
}

std::size_t PlayerFiles::recover_sessions() {
    std::size_t rows = 0;
    // Going through roster() includes players listed again only because of their folders, and may
    // mend the roster file on the way. Its lock is no longer held while the sessions are
    // recovered.
    const Roster players = roster();
    for (const Player& player : players.players()) {
        rows += relko::SessionLogFiles(folders_.game_key(), log_place(player.id)).recover();
    }
    return rows;
}

}  // namespace boramnip
