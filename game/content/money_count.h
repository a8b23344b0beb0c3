// Money counted the way the game teaches it: the pieces gathered by value,
// largest first, each group with its count and subtotal, and the running
// total that ends at the whole amount.
#pragma once

#include <string>
#include <vector>

namespace boramnip {

struct MoneyGroup {
    int value = 0;     // won, one piece
    int count = 0;     // pieces of that value
    int subtotal = 0;  // value x count
    int running = 0;   // the subtotals so far, this one included
    friend bool operator==(const MoneyGroup&, const MoneyGroup&) = default;
};

struct MoneyCount {
    std::vector<MoneyGroup> groups;  // largest value first
    int total = 0;
    friend bool operator==(const MoneyCount&, const MoneyCount&) = default;
};

// Pieces in any order; values that are no money of the game are left out.
MoneyCount count_money(const std::vector<int>& pieces);

// "만원 2장", the group before it is added up.
std::string group_count_text(const MoneyGroup& group);
// "만원 2장 20,000원".
std::string group_text(const MoneyGroup& group);
// "모두 21,000원".
std::string total_text(int total);

}  // namespace boramnip
