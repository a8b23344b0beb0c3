/*
 * A signal handler sets a flag that hangup_requested() reads.
 */
#include "platform/hangup.h"

#include <csignal>

namespace boramnip {

namespace {

volatile std::sig_atomic_t g_hangup = 0;

#ifdef SIGHUP
extern "C" void on_hangup(int /*signal*/) {
    g_hangup = 1;
}
#endif

}  // namespace

void install_hangup_as_quit() {
#ifdef SIGHUP
    // std::signal returns the previous handler, so an inherited ignore is noticed and put back.
    if (std::signal(SIGHUP, on_hangup) == SIG_IGN) {
        std::signal(SIGHUP, SIG_IGN);
    }
#endif
}

bool hangup_requested() {
    return g_hangup != 0;
}

}  // namespace boramnip
