#include "content/trial.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace boramnip {

Trial::Trial(std::string prompt_text, std::string answer_text,
             std::vector<std::string> option_texts, std::vector<std::string> image_files)
    : prompt(std::move(prompt_text)),
      answer(std::move(answer_text)),
      options(std::move(option_texts)),
      images(std::move(image_files)) {
    const auto found = std::find(options.begin(), options.end(), answer);
    if (found == options.end()) {
        // A question with no right option could never be answered correctly.
        throw std::invalid_argument("Trial: the answer is not among the options");
    }
    correct_index = static_cast<int>(found - options.begin());
}

}  // namespace boramnip
