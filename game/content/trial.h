// One question as the four-choice game reads it.
#pragma once

#include <string>
#include <vector>

namespace boramnip {

// What a question asks the player to do; the header's instruction names it.
enum class QuestionTask {
    PickAnswer,  // a question of no particular kind (another game's, a test's)
    CountMoney,  // how much the money on the board comes to
    MakeAmount,  // which money makes the amount asked
};

struct Trial {
    std::string prompt;
    std::string answer;
    std::vector<std::string> options;
    int correct_index = 0;
    // Optional fields: empty means absent.
    std::string image;                       // one picture instead of the prompt
    std::vector<std::string> images;         // a row of pictures instead of the prompt
    std::vector<std::string> option_images;  // one picture per option instead of its text
    std::string study_text;                  // shows a study panel before the options
    QuestionTask task = QuestionTask::PickAnswer;
    // The question's money in won, largest first: the pieces on the board,
    // or for a make-amount question the right option's pieces.
    std::vector<int> money;
    // A make-amount question: each option's pieces, in the options' order.
    std::vector<std::vector<int>> option_money;

    Trial() = default;
    // correct_index becomes the position of the first option equal to answer.
    Trial(std::string prompt, std::string answer, std::vector<std::string> options,
          std::vector<std::string> images = {});
};

// The same question with its options in a new order (their pieces along),
// and correct_index where the answer went.
Trial with_options_reshuffled(const Trial& trial);

}  // namespace boramnip
