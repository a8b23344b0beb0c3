// Lines that may hold a file's path, wrapped to a width: where the records
// report went, where the rows went when the log could not take them.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace boramnip {

// Greedy wrap that breaks at spaces (dropping them) and after the path
// separators '/' and '\' (keeping them), so that a long path is cut between
// its folders; a piece wider than the width on its own stays whole.
// `width_of` measures a text as it will be drawn.
std::vector<std::string> wrap_with_paths(std::string_view text, int width,
                                         const std::function<int(std::string_view)>& width_of);

}  // namespace boramnip
