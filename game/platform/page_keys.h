// Small texts the page keeps under names, read and written at once (the
// browser's localStorage in the browser build, page_keys_glue.cpp): what the
// game must know synchronously, at start and between two frames, which the
// page's add-only log (IndexedDB) answers only later. Every tab of the page
// sees the same names; a write replaces only the text of its own name.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace boramnip {

class PageKeys {
  public:
    virtual ~PageKeys() = default;

    // The names kept that start with `prefix`, in no order; none when the
    // storage cannot be read.
    virtual std::vector<std::string> names(std::string_view prefix) = 0;
    // The text kept under `name`; nothing when there is none or it cannot
    // be read.
    virtual std::optional<std::string> get(std::string_view name) = 0;
    // False when the storage refuses it (full, or not allowed on this page).
    virtual bool set(std::string_view name, std::string_view text) = 0;
};

// The page's own, in the browser build.
PageKeys& web_page_keys();

}  // namespace boramnip
