// Refusing a hostile picture file, against the floor of reading the bytes
// the refusal has to look at anyway: the header alone for a huge claimed
// size, every chunk header for a file of too many chunks. A decoder run on
// such a file takes half a second and more; a refusal should cost about
// what the floor does.
#include "png_fixture.h"
#include "shared/picture_file.h"
#include "shared/utf8_path.h"

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using boramnip::testing::png_bytes;
using boramnip::testing::put_chunk;

fs::path write_file(const char* name, const std::string& bytes) {
    const fs::path path = fs::temp_directory_path() / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

const fs::path& bomb_file() {
    static const fs::path path =
        write_file("boramnip_bench_bomb.png", png_bytes(16000, 16000, 16000));
    return path;
}

const fs::path& many_chunks_file() {
    static const fs::path path = [] {
        const std::string whole = png_bytes(64, 32, 32);
        std::string many = whole.substr(0, whole.size() - 12);
        for (int i = 0; i < 70'000; ++i) {
            put_chunk(many, "teXt", "");
        }
        put_chunk(many, "IEND", "");
        return write_file("boramnip_bench_many_chunks.png", many);
    }();
    return path;
}

// Opens the file and reads `limit` bytes of it (all of it for 0), in reads
// of `step` bytes, then closes it.
std::size_t read_file(const fs::path& file, std::size_t limit, std::size_t step) {
    SDL_RWops* stream = SDL_RWFromFile(relko::path_to_utf8(file).c_str(), "rb");
    std::vector<unsigned char> buffer(step);
    std::size_t total = 0;
    while (limit == 0 || total < limit) {
        const std::size_t got = SDL_RWread(stream, buffer.data(), 1, step);
        if (got == 0) {
            break;
        }
        total += got;
    }
    SDL_RWclose(stream);
    return total;
}

void BM_floor_header_read(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(read_file(bomb_file(), 33, 33));
    }
}

void BM_refuse_huge_claimed_size(benchmark::State& state) {
    for (auto _ : state) {
        if (relko::load_png_file(bomb_file()) != nullptr) {
            state.SkipWithError("the bomb was decoded");
        }
    }
}

// Every chunk's length and type, as the refusal walks them.
void BM_floor_chunk_headers_read(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(read_file(many_chunks_file(), 0, 8));
    }
}

void BM_refuse_too_many_chunks(benchmark::State& state) {
    for (auto _ : state) {
        if (relko::load_png_file(many_chunks_file()) != nullptr) {
            state.SkipWithError("the file of too many chunks was decoded");
        }
    }
}

BENCHMARK(BM_floor_header_read)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_refuse_huge_claimed_size)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_floor_chunk_headers_read)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_refuse_too_many_chunks)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
