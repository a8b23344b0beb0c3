// Runs the same piece of work in several programs that start at one
// moment: each child waits on a pipe until all are forked, so they race
// for the files for real. POSIX only, as the tests that use it.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

// Each program's exit status, in order; -1 where a program did not exit
// by itself (a crash or a signal). `work(p)` runs in program p and its
// return value is that program's status; an exception ends it with 125.
inline std::vector<int> run_programs_at_once(int programs, const std::function<int(int)>& work) {
    int go[2];
    if (pipe(go) != 0) {
        return {};
    }
    std::vector<pid_t> pids;
    for (int p = 0; p < programs; ++p) {
        const pid_t pid = fork();
        if (pid == 0) {
            close(go[1]);
            char c = 0;
            if (read(go[0], &c, 1) != 1) {
                _exit(124);
            }
            int status = 125;
            try {
                status = work(p);
            } catch (...) {
            }
            _exit(status);
        }
        pids.push_back(pid);
    }
    close(go[0]);
    const std::string start(static_cast<std::size_t>(programs), 'x');
    const bool released = write(go[1], start.data(), start.size()) == programs;
    close(go[1]);
    std::vector<int> statuses;
    for (const pid_t pid : pids) {
        int status = 0;
        waitpid(pid, &status, 0);
        statuses.push_back(released && WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    }
    return statuses;
}
