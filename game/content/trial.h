// One question as the four-choice game reads it.
#pragma once

#include <string>
#include <vector>

namespace boramnip {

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

    Trial() = default;
    // correct_index becomes the position of the first option equal to answer.
    Trial(std::string prompt, std::string answer, std::vector<std::string> options,
          std::vector<std::string> images = {});
};

}  // namespace boramnip
