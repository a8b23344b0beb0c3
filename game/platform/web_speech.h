// Reading aloud in the browser: the page's Web Speech (web/speech.js), which
// speaks on the page's own time; these calls only hand the words over.
#pragma once

#include "platform/speech.h"

#include <memory>

namespace boramnip {

std::unique_ptr<Speech> make_web_speech();

}  // namespace boramnip
