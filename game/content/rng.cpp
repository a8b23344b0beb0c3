#include "content/rng.h"

#include <cmath>

namespace boramnip {

std::mt19937_64& random_source() {
    static std::mt19937_64 generator{[] {
        std::random_device device;
        std::seed_seq seeds{device(), device(), device(), device()};
        return std::mt19937_64{seeds};
    }()};
    return generator;
}

void seed_random_for_tests(std::uint64_t seed) {
    random_source().seed(seed);
}

int random_int(int lo, int hi) {
    std::uniform_int_distribution<int> value(lo, hi);
    return value(random_source());
}

double random_fraction() {
    std::uniform_real_distribution<double> value(0.0, 1.0);
    // Some standard libraries can round up to exactly 1.0; keep the upper end open.
    return std::min(value(random_source()), std::nextafter(1.0, 0.0));
}

}  // namespace boramnip
