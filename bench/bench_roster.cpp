// The chooser's players read from their files: a roster of fifty, each
// with a folder and a log, read and checked against the folders as the
// chooser's opening does, against the floor of only reading the roster's
// bytes and listing the players' folders. The chooser reads it once as it
// opens, so the look has to fit well within one frame.
#include "content/chooser_pages.h"
#include "platform/player_files.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr int kPlayers = 50;

const fs::path& logs() {
    static const fs::path dir = [] {
        const fs::path made = fs::temp_directory_path() / "boramnip_bench_roster" / "session_logs";
        fs::remove_all(made.parent_path());
        boramnip::PlayerFiles store("kestro_67_boramnip", {made, std::nullopt});
        for (int i = 2; i <= kPlayers; ++i) {
            store.add_player("사람 " + std::to_string(i));
            std::ofstream(store.log_place(i).dir / "kestro_67_boramnip_sessions.csv",
                          std::ios::binary)
                << "game,status\r\n";
        }
        return made;
    }();
    return dir;
}

// The floor: the roster's bytes into memory and the players' folders listed.
void BM_FloorReadRosterAndListFolders(benchmark::State& state) {
    const fs::path file = logs() / "kestro_67_boramnip_players.csv";
    const fs::path folders = logs() / "kestro_67_boramnip_players";
    for (auto _ : state) {
        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        int entries = 0;
        for (const auto& entry : fs::directory_iterator(folders)) {
            entries += entry.is_directory() ? 1 : 0;
        }
        benchmark::DoNotOptimize(bytes);
        benchmark::DoNotOptimize(entries);
    }
}

// What the chooser does as it opens: the roster read, checked against the
// folders, put in order and split into pages.
void BM_ChooserOpensOnFiftyPlayers(benchmark::State& state) {
    boramnip::PlayerFiles store("kestro_67_boramnip", {logs(), std::nullopt});
    for (auto _ : state) {
        const boramnip::Roster roster = store.roster();
        const auto order = roster.chooser_order();
        const boramnip::ChooserPages pages(static_cast<int>(order.size()),
                                           boramnip::UPRIGHT_CHOOSER);
        benchmark::DoNotOptimize(pages.pages().size());
    }
    state.counters["players"] = static_cast<double>(store.roster().size());
}

BENCHMARK(BM_FloorReadRosterAndListFolders)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChooserOpensOnFiftyPlayers)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
