// The page's script reads what crosses between it and the game from
// web/page/protocol.js; the game declares the same in content/page_protocol.h.
// This test writes that file from the header and compares the two, so that
// neither side can change a name, a member or its order alone. (That the
// game's JSON writers follow the header is checked in web_dom_overlay_test.)
#include "content/page_protocol.h"

#include "content/language.h"
#include "file_bytes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace boramnip::testing {
namespace {

namespace protocol = page_protocol;
using relko::testing::read_bytes;
using relko::testing::write_bytes;

// Gives the word that stands for a member's kind in protocol.js, as member_list writes it. The
// switch has no default, so a Kind added to the header can still be reported as unhandled here; it
// needs its own case.
std::string_view kind_name(protocol::Kind kind) {
    switch (kind) {
        case protocol::Kind::Boolean:
            return "boolean";
        case protocol::Kind::Number:
            return "number";
        case protocol::Kind::Text:
            return "text";
        case protocol::Kind::Texts:
            return "texts";
        case protocol::Kind::Objects:
            return "objects";
    }
    // Reached only by a value that no case names; without it the function would run off its end.
    return "";
}

// Puts the name in as it is, with no escaping, so a name must hold no single quote, backslash or
// line break, or the script written from it would not parse.
std::string quoted(std::string_view name) {
    return "'" + std::string(name) + "'";
}

// The items between `open` and `close`, on the line of the key when they fit
// in 100 columns after it, else one to a line.
std::string items(const std::vector<std::string>& list, std::size_t key_width, char open,
                  char close) {
    // The opening bracket is already in, so a size of 1 means no item yet and no comma before the
    // next: a and b between square brackets give [a, b], and an empty list gives [].
    std::string one_line(1, open);
    for (const std::string& item : list) {
        one_line += (one_line.size() > 1 ? ", " : "") + item;
    }
    one_line += close;
    // 8 for the indent, 2 for the colon and space after the key, 1 for the comma at the end, which
    // is counted even for the last entry. With a key of 4 letters the list may take 85 columns: 8
    // + 4 + 2 + 85 + 1 is 100, and one more breaks it up.
    if (8 + key_width + 2 + one_line.size() + 1 <= 100) {
        return one_line;
    }
    // Items are indented by 12, and the closing bracket by 8 to stand under the key. The last item
    // has no comma; the one after the bracket is added by the caller's line.
    std::string out = std::string(1, open) + "\n";
    for (std::size_t i = 0; i < list.size(); ++i) {
        out += "            " + list[i] + (i + 1 < list.size() ? ",\n" : "\n");
    }
    return out + "        " + close;
}

// {name: 'name', ...}: a set of names, each under its own name.
template <class Names>
std::vector<std::string> name_set(const Names& names) {
    // The name is also written bare as the key, so it must be one that JavaScript takes without
    // quotes: start gives start: 'start'.
    std::vector<std::string> out;
    for (const std::string_view name : names) {
        out.push_back(std::string(name) + ": " + quoted(name));
    }
    return out;
}

// [['name', 'kind'], ...], in the order written.
template <class Members>
std::vector<std::string> member_list(const Members& members) {
    std::vector<std::string> out;
    for (const protocol::Member& member : members) {
        out.push_back("[" + quoted(member.name) + ", " + quoted(kind_name(member.kind)) + "]");
    }
    return out;
}

// For names that have no kind: each becomes one quoted string, in the header's order.
template <class Names>
std::vector<std::string> name_list(const Names& names) {
    std::vector<std::string> out;
    for (const std::string_view name : names) {
        out.push_back(quoted(name));
    }
    return out;
}

// web/page/protocol.js as it must be.
std::string protocol_js() {
    // This heading and the freeze function belong to the compared text too, so a changed space
    // here calls for a new protocol.js. freeze goes down into lists as well, since typeof gives
    // 'object' for an array; a null would pass that test too and make Object.keys throw, so no
    // value may be null.
    std::string js =
        "// What crosses between the game and this page, as the game declares it in\n"
        "// game/content/page_protocol.h: the page's objects and their methods, the\n"
        "// words its buttons send, and the members of every value handed over, in\n"
        "// the order the game writes them.\n"
        "// Written from that header by page_protocol_test, which fails when the two\n"
        "// differ (and writes this file as it must be beside its build): never\n"
        "// edited by hand.\n"
        "(function () {\n"
        "    'use strict';\n"
        "\n"
        "    function freeze(value) {\n"
        "        Object.keys(value).forEach(function (key) {\n"
        "            if (typeof value[key] === 'object') {\n"
        "                freeze(value[key]);\n"
        "            }\n"
        "        });\n"
        "        return Object.freeze(value);\n"
        "    }\n"
        "\n"
        "    var page = window.BoramnipPage = window.BoramnipPage || {};\n"
        "    page.protocol = freeze({\n";
    // Appends to js at once, so the order of the calls below is the order of the entries in the
    // file.
    const auto line = [&js](std::string_view key, const std::string& value, bool last = false) {
        js += "        " + std::string(key) + ": " + value + (last ? "\n" : ",\n");
    };
    // The key is given here again only for its width; it must be the same one that line gets, or
    // the list would be broken up at the wrong length.
    const auto object = [](std::string_view key, const std::vector<std::string>& list) {
        return items(list, key.size(), '{', '}');
    };
    const auto array = [](std::string_view key, const std::vector<std::string>& list) {
        return items(list, key.size(), '[', ']');
    };
    line("gameUi", quoted(protocol::GAME_UI));
    line("canvasMetrics", quoted(protocol::CANVAS_METRICS));
    line("method", object("method", name_set(protocol::method::all)));
    line("sessionLog", quoted(protocol::SESSION_LOG));
    line("logMethod", object("logMethod", name_set(protocol::log_method::all)));
    line("settingsStore", quoted(protocol::SETTINGS_STORE));
    line("settingsMethod", object("settingsMethod", name_set(protocol::settings_method::all)));
    line("settings", array("settings", member_list(protocol::settings::all)));
    line("word", object("word", name_set(protocol::word::all)));
    // Kept apart from the word set: the last test fails if a word in that set begins with this
    // one, so this one cannot be in it.
    line("answerWord", quoted(protocol::word::answer));
    line("chooseWord", quoted(protocol::word::choose));
    line("nameWord", quoted(protocol::word::name));
    // A text to show rather than a name: rewording it in PAGE_DIALOGS also changes the expected
    // file.
    line("guideKicker", quoted(PAGE_DIALOGS.guide_kicker));
    line("state", array("state", member_list(protocol::state::all)));
    line("block", array("block", member_list(protocol::block::all)));
    line("board", array("board", member_list(protocol::board::all)));
    line("option", array("option", member_list(protocol::option::all)));
    line("mark", object("mark", name_set(protocol::mark::all)));
    line("button", array("button", member_list(protocol::button::all)));
    line("players", array("players", member_list(protocol::players::all)));
    line("playerButton", array("playerButton", member_list(protocol::player_button::all)));
    line("playerLog", array("playerLog", member_list(protocol::player_log::all)));
    line("guideKind", object("guideKind", name_set(protocol::guide::all)));
    line("metrics", array("metrics", name_list(protocol::metrics::all)), true);
    js += "    });\n})();\n";
    return js;
}

TEST(PageProtocol, ThePagesModuleSaysWhatTheGameDeclares) {
    const std::filesystem::path file =
        std::filesystem::path(BORAMNIP_SOURCE_WEB) / "page" / "protocol.js";
    const std::string expected = protocol_js();
    // The whole text has to match, layout and heading included, not just the names.
    if (read_bytes(file) != expected) {
        // The expected text goes to the output directory, so a failing run leaves the source as it
        // was; the file has to be copied over by hand to accept a change.
        const std::filesystem::path written =
            std::filesystem::path(BORAMNIP_TEST_OUTPUT) / "protocol.js";
        write_bytes(written, expected);
        FAIL() << file << " is not what content/page_protocol.h declares; the file as it must "
               << "be is in " << written;
    }
}

// Names the page looks members up by: one of each in every value, and no
// word that could be taken for another or for an answer.
TEST(PageProtocol, EveryNameIsOneOfItsKind) {
    // Takes both sorts of list, those of Member and those of plain names. The choice must be made
    // by if constexpr, since a plain name has no member called name and that branch would not
    // compile for it.
    const auto unique = [](const auto& names, const char* what) {
        std::set<std::string_view> seen;
        for (const auto& entry : names) {
            std::string_view name;
            if constexpr (std::is_same_v<std::decay_t<decltype(entry)>, protocol::Member>) {
                name = entry.name;
            } else {
                name = entry;
            }
            EXPECT_FALSE(name.empty()) << what;
            // insert gives false when the name is already there. EXPECT lets the loop go on, so
            // one run tells of each repeated name in the list.
            EXPECT_TRUE(seen.insert(name).second) << what << ": " << name << " twice";
        }
    };
    // Each call starts with an empty set, so the same name may stand in two different lists.
    unique(protocol::method::all, "methods");
    unique(protocol::log_method::all, "log methods");
    unique(protocol::settings_method::all, "settings methods");
    unique(protocol::settings::all, "settings");
    unique(protocol::word::all, "words");
    unique(protocol::state::all, "state");
    unique(protocol::block::all, "text box");
    unique(protocol::board::all, "board");
    unique(protocol::option::all, "option");
    unique(protocol::guide::all, "guide kinds");
    unique(protocol::metrics::all, "metrics");
    // A member added to the state or taken from it must change this count as well as protocol.js.
    EXPECT_EQ(protocol::state::all.size(), 20u);
    for (const std::string_view word : protocol::word::all) {
        // Compares beginnings, not whole words: were the answer word "answer", a button's word
        // "answers" would fail here too.
        EXPECT_FALSE(word.starts_with(protocol::word::answer)) << word;
    }
}

}  // namespace
}  // namespace boramnip::testing
