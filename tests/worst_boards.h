// The boards that ask the most room of a wrong answer's count: the layout
// tests with fixed measures and the screens with the real font lay out the
// same worst cases.
#pragma once

#include "content/levels.h"
#include "content/trial.h"

#include <string>
#include <utility>
#include <vector>

namespace boramnip::testing {

// A counting question of `money`, its pictures named as the levels name them.
inline Trial counting(std::vector<int> money, std::vector<std::string> options,
                      std::string answer) {
    std::vector<std::string> images;
    for (const int value : money) {
        images.emplace_back(money_picture(value));
    }
    Trial trial("모두 얼마일까요?", std::move(answer), std::move(options), std::move(images));
    trial.task = QuestionTask::CountMoney;
    trial.money = std::move(money);
    return trial;
}

// The most kinds of money a make-amount question holds (four pieces, each
// of another kind, the longest names), and a first option of the largest
// amount a level gives, whose sentence is the longest.
inline Trial widest_make_amount() {
    Trial trial("55,550원을 만들려면?", "오만원 1장, 오천원 1장, 오백원 1개, 오십원 1개",
                {"오만원 4장", "오만원 1장, 오천원 1장, 오백원 1개, 오십원 1개",
                 "오만원 1장, 만원 1장, 오천원 1장, 오백원 1개",
                 "만원 1장, 오천원 1장, 천원 1장, 오백원 1개"});
    trial.task = QuestionTask::MakeAmount;
    trial.money = {50000, 5000, 500, 50};
    trial.option_money = {{50000, 50000, 50000, 50000},
                          {50000, 5000, 500, 50},
                          {50000, 10000, 5000, 500},
                          {10000, 5000, 1000, 500}};
    return trial;
}

// A count of six pieces of six kinds, the most a counting level gives.
inline Trial widest_count() {
    return counting({50000, 10000, 5000, 1000, 500, 100},
                    {"66,600원", "67,600원", "65,600원", "66,100원"}, "66,600원");
}

}  // namespace boramnip::testing
