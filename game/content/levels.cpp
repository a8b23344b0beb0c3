/*
 * Makes the money questions and serves them one level at a time. Each question starts from the
 * pieces drawn by `pick_money`; their sum and description become the prompt, the answer and the
 * wrong options of a `Trial`. `start_level` draws all of a level's questions at once, then
 * `check_answer` scores the current one and `next_trial` moves on. `next_level` changes just the
 * level number, so `start_level` must follow it. `practice_trial` builds a separate question and
 * leaves the level's questions, place and score alone.
 */
#include "content/levels.h"

#include "content/rng.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <utility>

namespace boramnip {

// Needs an entry for every value in `MONEY`: `describe_money` reads it with `at`, which throws on
// a missing one.
const std::map<int, std::string_view> NAMES{
    {50000, "오만원"}, {10000, "만원"}, {5000, "오천원"}, {1000, "천원"},
    {500, "오백원"},   {100, "백원"},   {50, "오십원"},   {10, "십원"},
};

std::string_view money_picture(int value) {
    for (const Money& money : MONEY) {
        if (money.value == value) {
            return money.picture;
        }
    }
    // A value that is not in `MONEY` gives an empty view.
    return {};
}

std::optional<int> money_value_of_picture(std::string_view picture) {
    // The whole file name must match, so a name with a folder before it gives nothing.
    for (const Money& money : MONEY) {
        if (money.picture == picture) {
            return money.value;
        }
    }
    return std::nullopt;
}

bool is_banknote(int value) {
    return value >= 1000;
}

std::string_view unit_of(int value) {
    return is_banknote(value) ? "장" : "개";
}

namespace {

constexpr std::string_view COUNT_PROMPT = "모두 얼마일까요?";
// Follows `won_text`, whose last syllable "원" ends in a consonant and so takes "을".
constexpr std::string_view MAKE_PROMPT_SUFFIX = "을 만들려면?";

int sum_of(const std::vector<int>& values) {
    int total = 0;
    for (int value : values) {
        total += value;
    }
    return total;
}

}  // namespace

std::string won_text(int amount) {
    const std::string digits = std::to_string(std::abs(amount));
    std::string text = amount < 0 ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits left are a multiple of three: 20600 gets one at index
        // 2, with three left, giving "20,600". The test on `i` keeps 600 from starting with a
        // comma.
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            text += ',';
        }
        text += digits[i];
    }
    return text + "원";
}

std::vector<int> pick_money(const LevelConfig& config) {
    std::vector<int> candidates;
    // Going through `MONEY` rather than `config.kinds` fixes the candidates' order, counts a kind
    // listed twice once and drops values that are no money. At least one kind must remain to draw
    // from.
    for (const Money& money : MONEY) {
        if (std::find(config.kinds.begin(), config.kinds.end(), money.value) !=
            config.kinds.end()) {
            candidates.push_back(money.value);
        }
    }
    std::vector<int> picked;
    for (int i = 0; i < config.pieces; ++i) {
        // Drawn with replacement, so the same note or coin can come up several times.
        picked.push_back(random_choice(candidates));
    }
    std::sort(picked.begin(), picked.end(), std::greater<>());
    return picked;
}

std::vector<std::string> amount_options(int total, const LevelConfig& config) {
    constexpr int wanted = OPTION_COUNT - 1;
    static const std::vector<int> signs{-1, 1};
    std::vector<int> wrong;  // insertion order, no repeats
    const auto add = [&wrong](int amount) {
        if (std::find(wrong.begin(), wrong.end(), amount) == wrong.end()) {
            wrong.push_back(amount);
        }
    };

    // Near misses first: one note or coin of the level too many or too few.
    for (int attempt = 0; attempt < 40 && static_cast<int>(wrong.size()) < wanted; ++attempt) {
        const int step = random_choice(config.kinds);
        const int candidate = total + random_choice(signs) * step;
        if (candidate > 0 && candidate != total) {
            add(candidate);
        }
    }
    // Fills what is still short with 100 to 900 won above the total, so never the answer itself.
    // `add` ignores repeats, and nine amounts are enough for the loop to end.
    while (static_cast<int>(wrong.size()) < wanted) {
        add(total + random_int(1, 9) * 100);
    }

    // The right amount goes in first and loses its place in the shuffle. It is known again by its
    // text, so the answer must be written by `won_text` too.
    std::vector<std::string> options{won_text(total)};
    for (int amount : wrong) {
        options.push_back(won_text(amount));
    }
    random_shuffle(options);
    return options;
}

Trial count_trial(const LevelConfig& config) {
    const std::vector<int> picked = pick_money(config);
    const int total = sum_of(picked);
    std::vector<std::string> options = amount_options(total, config);
    std::vector<std::string> images;
    for (int value : picked) {
        images.emplace_back(money_picture(value));
    }
    Trial trial(std::string(COUNT_PROMPT), won_text(total), std::move(options), std::move(images));
    trial.task = QuestionTask::CountMoney;
    // `practice_trial` needs these pieces to draw new options; a question without them just has
    // its options reshuffled.
    trial.money = picked;
    return trial;
}

std::string describe_money(const std::vector<int>& picked) {
    std::string text;
    // Listing by `MONEY` rather than by `picked` gives the same pieces the same text in whatever
    // order they come, which `make_trial_for` relies on to spot repeats. No pieces give an empty
    // text.
    for (const Money& money : MONEY) {
        const auto count = std::count(picked.begin(), picked.end(), money.value);
        if (count == 0) {
            continue;
        }
        if (!text.empty()) {
            text += ", ";
        }
        text += NAMES.at(money.value);
        text += ' ';
        text += std::to_string(count);
        text += unit_of(money.value);
    }
    return text;
}

std::string describe_pictures(const std::vector<std::string>& pictures) {
    std::vector<int> values;
    for (const std::string& picture : pictures) {
        // A picture shown twice adds its value twice, so the counts match the board.
        if (const auto value = money_value_of_picture(picture)) {
            values.push_back(*value);
        }
    }
    return describe_money(values);
}

namespace {

// A make-amount question for the pieces picked: their description and
// three other picks of the level's money that make another amount, in a
// random order, each option with its pieces.
Trial make_trial_for(const std::vector<int>& picked, const LevelConfig& small) {
    const int total = sum_of(picked);
    std::string answer = describe_money(picked);
    std::vector<std::pair<std::string, std::vector<int>>> options{{answer, picked}};
    const auto listed = [&options](const std::string& text) {
        return std::any_of(options.begin(), options.end(),
                           [&text](const auto& option) { return option.first == text; });
    };

    for (int attempt = 0; attempt < 60 && static_cast<int>(options.size()) < OPTION_COUNT;
         ++attempt) {
        std::vector<int> other = pick_money(small);
        // A pick with the same total is either the answer again or a second right one, so it can't
        // be a wrong option.
        if (sum_of(other) == total) {
            continue;
        }
        std::string text = describe_money(other);
        if (!listed(text)) {
            options.emplace_back(std::move(text), std::move(other));
        }
    }
    // Rarely the level's money allows too few other picks; the trailing space
    // keeps such fillers from ever being the exact answer text.
    while (static_cast<int>(options.size()) < OPTION_COUNT) {
        std::vector<int> filler = pick_money(small);
        options.emplace_back(describe_money(filler) + " ", std::move(filler));
    }

    // Text and pieces are shuffled as pairs and split afterwards, so `pieces[i]` still belongs to
    // `texts[i]`.
    random_shuffle(options);
    std::vector<std::string> texts;
    std::vector<std::vector<int>> pieces;
    for (auto& [text, money] : options) {
        texts.push_back(std::move(text));
        pieces.push_back(std::move(money));
    }
    Trial trial(won_text(total) + std::string(MAKE_PROMPT_SUFFIX), std::move(answer),
                std::move(texts));
    trial.task = QuestionTask::MakeAmount;
    trial.money = picked;
    trial.option_money = std::move(pieces);
    return trial;
}

LevelConfig make_config(const LevelConfig& config) {
    LevelConfig small = config;
    // Keeps a description to four parts at most: a level of seven pieces asks for four here, one
    // of three keeps three.
    small.pieces = std::min(small.pieces, 4);
    return small;
}

}  // namespace

Trial make_trial(const LevelConfig& config) {
    // The answer and the other picks share this config, so the options all have the same number of
    // pieces.
    const LevelConfig small = make_config(config);
    return make_trial_for(pick_money(small), small);
}

// Takes an index counted from 0. The previous level's questions and score are dropped here, so
// read the score first.
void LevelManager::start_level(int level_index) {
    current_level = level_index;
    current_trial_index = 0;
    score = 0;
    const LevelConfig config = get_level_config(level_index);
    trials.clear();
    for (int i = 0; i < TRIALS_PER_LEVEL; ++i) {
        // Drawn even when make_ratio is 0, so every level uses the source alike.
        const double draw = random_fraction();
        // With a ratio of 0.4, a draw of 0.25 makes a make-amount question and one of 0.7 a
        // counting question.
        trials.push_back(draw < config.make_ratio ? make_trial(config) : count_trial(config));
    }
    current_trial = trials.front();
}

const Trial* LevelManager::get_current_trial() const {
    // Points into `current_trial`, which `next_trial` and `start_level` overwrite; copy the
    // question if it is needed after either.
    return current_trial ? &*current_trial : nullptr;
}

bool LevelManager::check_answer(int option_index) {
    // Compares with the level's current question, not with one from `practice_trial`. Each right
    // call adds a point, so call it once per question.
    if (!current_trial || option_index != current_trial->correct_index) {
        return false;
    }
    ++score;
    return true;
}

bool LevelManager::next_trial() {
    ++current_trial_index;
    if (current_trial_index < static_cast<int>(trials.size())) {
        current_trial = trials[current_trial_index];
        return true;
    }
    // After the last question `current_trial` still holds it, though the index has moved past the
    // end.
    return false;
}

LevelInfo LevelManager::get_level_info() const {
    // Indexes count from 0 and shown numbers from 1: level index 0 and question index 2 show as
    // level 1, question 3. The values must keep the order of `LevelInfo`'s fields.
    return {current_level + 1, current_trial_index + 1, static_cast<int>(trials.size()), score};
}

Trial LevelManager::practice_trial(const Trial& missed) {
    if (missed.money.empty()) {
        return LevelSource::practice_trial(missed);
    }
    // Uses the current level's money, so ask for the practice before `next_level`.
    const LevelConfig config = get_level_config(current_level);
    // New options, not the ones the player already saw, unless the level's
    // money allows no others.
    Trial practice = missed;
    // The copy starts with the missed options, so at least one draw is made; the limit ends the
    // loop when draws keep giving the same list.
    for (int attempt = 0; attempt < 10 && practice.options == missed.options; ++attempt) {
        if (missed.task == QuestionTask::MakeAmount) {
            // Rebuilt whole, because `option_money` must match the new texts. A counting question
            // keeps its prompt and pictures and needs just new options and the answer's new place.
            practice = make_trial_for(missed.money, make_config(config));
        } else {
            practice.options = amount_options(sum_of(missed.money), config);
            practice.correct_index = static_cast<int>(
                std::find(practice.options.begin(), practice.options.end(), practice.answer) -
                practice.options.begin());
        }
    }
    return practice;
}

bool LevelManager::is_last_level() const {
    return current_level >= TOTAL_LEVELS - 1;
}

void LevelManager::next_level() {
    // Sets no upper limit, so check `is_last_level` first. Until `start_level` runs, the questions
    // and score are still the old level's.
    ++current_level;
}

}  // namespace boramnip
