// Whether a JSON text the game hands the page is what the page protocol
// declares: an object of exactly the declared members, in their order, each
// of its declared kind, and the objects inside it of theirs. Read with the
// strict reader, which shares nothing with the game's JSON writer.
#pragma once

#include "content/page_protocol.h"
#include "fuzz/strict_json.h"

#include <span>
#include <string>
#include <string_view>

namespace boramnip::testing {

namespace protocol_check {

using boramnip::fuzz::Parsed;
using page_protocol::Kind;
using page_protocol::Member;

inline bool is_kind(const Parsed& value, Kind kind) {
    switch (kind) {
        case Kind::Boolean:
            return value.kind == Parsed::True || value.kind == Parsed::False;
        case Kind::Number:
            return value.kind == Parsed::Number;
        case Kind::Text:
            return value.kind == Parsed::String;
        case Kind::Texts:
        case Kind::Objects:
            if (value.kind != Parsed::Array) {
                return false;
            }
            for (const Parsed& item : value.items) {
                if (item.kind != (kind == Kind::Texts ? Parsed::String : Parsed::Object)) {
                    return false;
                }
            }
            return true;
    }
    return false;
}

// "" when `value` is an object of `members`, whose "objects" members hold
// objects of `inner` (the board's buttons, objects of `buttons`); else what
// is wrong.
inline std::string fault(const Parsed& value, std::span<const Member> members,
                         std::span<const Member> inner = {}, std::span<const Member> buttons = {}) {
    if (value.kind != Parsed::Object) {
        return "not an object";
    }
    if (value.keys.size() != members.size()) {
        return std::to_string(value.keys.size()) + " members, not " +
               std::to_string(members.size());
    }
    for (std::size_t i = 0; i < members.size(); ++i) {
        const Member& member = members[i];
        if (value.keys[i] != member.name) {
            return "member " + std::to_string(i) + " is " + value.keys[i] + ", not " +
                   std::string(member.name);
        }
        if (!is_kind(value.items[i], member.kind)) {
            return std::string(member.name) + " is of another kind";
        }
        if (member.kind == Kind::Objects) {
            const bool button_list =
                member.name == page_protocol::board::buttons.name && !buttons.empty();
            for (const Parsed& item : value.items[i].items) {
                if (std::string inside = fault(item, button_list ? buttons : inner);
                    !inside.empty()) {
                    return std::string(member.name) + ": " + inside;
                }
            }
        }
    }
    return "";
}

// The same for a JSON text; "" when it follows the protocol.
inline std::string text_fault(std::string_view text, std::span<const Member> members,
                              std::span<const Member> inner = {},
                              std::span<const Member> buttons = {}) {
    Parsed parsed;
    if (!boramnip::fuzz::StrictJson::parse(text, parsed)) {
        return "not JSON in the page's form";
    }
    return fault(parsed, members, inner, buttons);
}

inline std::string state_fault(std::string_view text) {
    return text_fault(text, page_protocol::state::all, page_protocol::block::all);
}

inline std::string board_fault(std::string_view text) {
    return text_fault(text, page_protocol::board::all, page_protocol::option::all,
                      page_protocol::button::all);
}

}  // namespace protocol_check

}  // namespace boramnip::testing
