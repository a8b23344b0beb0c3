/*
 * Keeps a question's right option tied to its index. The constructor finds the answer among the
 * option texts once and throws when it is missing; the reshuffle copies the question and fills its
 * option lists by one shared random order, so that text, picture, money and correct_index stay
 * together.
 */
#include "content/trial.h"

#include "content/rng.h"

#include <algorithm>
#include <numeric>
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

Trial with_options_reshuffled(const Trial& trial) {
    std::vector<std::size_t> order(trial.options.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    random_shuffle(order);
    Trial shuffled = trial;
    // Pictures and money move only when there is one for each option; an empty list stays empty
    // and is not indexed.
    const bool with_pictures = trial.option_images.size() == trial.options.size();
    const bool with_money = trial.option_money.size() == trial.options.size();
    for (std::size_t i = 0; i < order.size(); ++i) {
        shuffled.options[i] = trial.options[order[i]];
        // Compared by position, so two equal texts cannot confuse it: with order {2, 0, 1} and
        // correct_index 0 the answer lands at 1.
        if (static_cast<int>(order[i]) == trial.correct_index) {
            shuffled.correct_index = static_cast<int>(i);
        }
        if (with_pictures) {
            shuffled.option_images[i] = trial.option_images[order[i]];
        }
        if (with_money) {
            shuffled.option_money[i] = trial.option_money[order[i]];
        }
    }
    return shuffled;
}

}  // namespace boramnip
