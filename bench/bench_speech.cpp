// Reading aloud, on the frame's side: making the words of a question, and
// handing a reading to the speech worker, each against a floor of only
// copying what it produces or hands over. The hand-over is timed while the
// dispatcher never answers: the frame pays the same whatever the voice does.
#include "content/levels.h"
#include "content/read_aloud.h"
#include "content/rng.h"
#include "platform/speech.h"

#ifdef BORAMNIP_BENCH_SPEECHD
#include "platform/speech_dispatcher.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#endif

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using boramnip::Sentences;

// The last level's questions: the most money on the board, and
// make-amount options of four pieces.
const std::vector<boramnip::Trial>& last_level() {
    static const std::vector<boramnip::Trial> trials = [] {
        boramnip::seed_random_for_tests(20);
        boramnip::LevelManager levels;
        levels.start_level(boramnip::TOTAL_LEVELS - 1);
        return levels.trials;
    }();
    return trials;
}

const std::vector<Sentences>& last_level_words() {
    static const std::vector<Sentences> words = [] {
        std::vector<Sentences> out;
        for (const boramnip::Trial& trial : last_level()) {
            out.push_back(boramnip::question_speech(trial));
        }
        return out;
    }();
    return words;
}

void floor_copy_words(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) {
        Sentences copy = last_level_words()[i++ % last_level_words().size()];
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(floor_copy_words);

void question_words(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) {
        Sentences words = boramnip::question_speech(last_level()[i++ % last_level().size()]);
        benchmark::DoNotOptimize(words);
    }
}
BENCHMARK(question_words);

#ifdef BORAMNIP_BENCH_SPEECHD
// A dispatcher that accepts and never says a word: the worker stays stuck
// on its greeting for the whole measure.
class SilentDispatcher {
  public:
    SilentDispatcher() {
        path_ = (std::filesystem::temp_directory_path() /
                 ("boramnip-bench-speechd-" + std::to_string(::getpid()) + ".sock"))
                    .string();
        ::unlink(path_.c_str());
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path_.c_str(), path_.size() + 1);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        ::listen(fd_, 4);
    }
    ~SilentDispatcher() {
        ::close(fd_);
        ::unlink(path_.c_str());
    }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
    int fd_ = -1;
};

void floor_copy_reading(benchmark::State& state) {
    const Sentences& words = last_level_words().front();
    for (auto _ : state) {
        Sentences copy = words;
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(floor_copy_reading);

void say_while_dispatcher_hangs(benchmark::State& state) {
    static SilentDispatcher dispatcher;
    // Lives past the measure: its worker is stuck for good.
    static auto* speech = new boramnip::SpeechDispatcherSpeech({dispatcher.path(), false});
    const Sentences& words = last_level_words().front();
    for (auto _ : state) {
        speech->say(words);
        benchmark::DoNotOptimize(speech->status());
    }
}
BENCHMARK(say_while_dispatcher_hangs);
#endif

}  // namespace

BENCHMARK_MAIN();
