// The records reader over a log of 10,000 sessions, against the floor of
// only reading the file's bytes and finding its line ends. The reader has
// to stay well under 100 ms for such a log (a player of many years).
#include "records/records_view.h"
#include "shared/session_log_reader.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using namespace std::chrono;

constexpr int kSessions = 10000;
const relko::LogDay kToday = sys_days(year_month_day{year(2030), month(1), day(1)});

// Sessions of a few years, one or two a day, some stopped, a few rows of
// another game of the family between them.
std::string make_log() {
    std::string csv(relko::kSessionLogHeader);
    relko::LogTime t = relko::LogTime(sys_days(year_month_day{year(2016), month(3), day(1)})) + 9h;
    for (int i = 0; i < kSessions; ++i) {
        const bool done = i % 3 != 0;
        const int answers = done ? 100 : (i * 7) % 60;
        const int right = answers * (60 + i % 40) / 100;
        const long long length = done ? 1500 + i % 600 : answers * 17;
        const std::string start = relko::log_time_text(t);
        const std::string end = relko::log_time_text(t + seconds(length));
        char row[256];
        std::snprintf(row, sizeof row, "kestro_67_boramnip,%s,%s,%s,%lld,ko,0,%d,%d,0,0,%d\r\n",
                      done ? "completed" : "stopped", start.c_str(), end.c_str(), length, right,
                      answers - right, right);
        csv += row;
        if (i % 50 == 0) {
            csv +=
                "kestro_39_dasomgil,completed," + start + "," + end + ",600,ko,5,40,10,0,0,40\r\n";
        }
        t += hours(i % 2 == 0 ? 7 : 17);
    }
    return csv;
}

const std::filesystem::path& log_file() {
    static const std::filesystem::path file = [] {
        const auto path = std::filesystem::temp_directory_path() / "boramnip_bench_records.csv";
        std::ofstream(path, std::ios::binary) << make_log();
        return path;
    }();
    return file;
}

std::string read_file() {
    std::ifstream in(log_file(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The floor: the file's bytes into memory and every line end found.
void BM_FloorReadBytes(benchmark::State& state) {
    for (auto _ : state) {
        const std::string bytes = read_file();
        std::size_t lines = 0;
        for (const char* p = bytes.data();
             (p = static_cast<const char*>(std::memchr(p, '\n', bytes.data() + bytes.size() - p)));
             ++p) {
            ++lines;
        }
        benchmark::DoNotOptimize(lines);
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(log_file()));
}

// What the desktop screen and the page do: read, sum up.
void BM_ReadAndSummarise(benchmark::State& state) {
    for (auto _ : state) {
        const relko::SessionLogReading reading = boramnip::read_records(read_file(), kToday);
        if (reading.summary.sessions != kSessions) {
            state.SkipWithError("wrong session count");
        }
        benchmark::DoNotOptimize(reading.summary.seconds);
    }
}

// The same, plus the view's JSON that the page and the report draw.
void BM_ReadSummariseAndViewJson(benchmark::State& state) {
    for (auto _ : state) {
        const std::string json =
            boramnip::records_view_json(boramnip::read_records(read_file(), kToday));
        benchmark::DoNotOptimize(json.data());
    }
}

BENCHMARK(BM_FloorReadBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAndSummarise)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadSummariseAndViewJson)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
