/*
 * Groups money pieces by value into counts, subtotals and a running total, and words a group or
 * the whole as text.
 */
#include "content/money_count.h"

#include "content/language.h"
#include "content/levels.h"

#include <algorithm>

namespace boramnip {

MoneyCount count_money(const std::vector<int>& pieces) {
    MoneyCount counted;
    // Groups follow the order of MONEY, not of the pieces. Two 10,000 and one 1,000 give subtotals
    // 20,000 and 1,000, with running totals 20,000 and 21,000.
    for (const Money& money : MONEY) {
        const int count = static_cast<int>(std::count(pieces.begin(), pieces.end(), money.value));
        // Values without a piece get no group.
        if (count == 0) {
            continue;
        }
        const int subtotal = count * money.value;
        counted.total += subtotal;
        counted.groups.push_back({money.value, count, subtotal, counted.total});
    }
    return counted;
}

std::string group_count_text(const MoneyGroup& group) {
    std::string text(NAMES.at(group.value));
    text += ' ';
    text += std::to_string(group.count);
    text += unit_of(group.value);
    return text;
}

std::string group_text(const MoneyGroup& group) {
    std::string text = group_count_text(group);
    text += ' ';
    text += won_text(group.subtotal);
    return text;
}

std::string total_text(int total) {
    return fill_in(LanguageManager().text("money_total"), "amount", won_text(total));
}

}  // namespace boramnip
