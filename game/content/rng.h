// The program's one pseudo-random source and the uniform draws made from it.
// It starts from an unpredictable state; the program never seeds it, so the
// questions differ from run to run.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

namespace boramnip {

// The shared generator; use the draws below rather than the generator itself.
std::mt19937_64& random_source();

// Tests only: makes the following draws repeatable.
void seed_random_for_tests(std::uint64_t seed);

// An integer from lo to hi, both included.
int random_int(int lo, int hi);

// A fraction from 0 (included) to 1 (excluded).
double random_fraction();

// One element of a non-empty list.
template <typename T>
const T& random_choice(const std::vector<T>& items) {
    assert(!items.empty());
    std::uniform_int_distribution<std::size_t> index(0, items.size() - 1);
    return items[index(random_source())];
}

// Every order equally likely.
template <typename T>
void random_shuffle(std::vector<T>& items) {
    std::shuffle(items.begin(), items.end(), random_source());
}

}  // namespace boramnip
