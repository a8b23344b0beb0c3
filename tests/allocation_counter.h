// A count of every allocation the program makes through operator new, for
// checking or measuring what one frame allocates. The program links
// allocation_counter.cpp, which replaces the global operators.
#pragma once

#include <cstddef>

namespace boramnip::testing {

extern std::size_t g_allocations;

}  // namespace boramnip::testing
