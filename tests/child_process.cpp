/*
 * Forks and execs a command with its stdout, and if asked its stderr, on pipes, and gathers what
 * it writes until it ends. The constructor prepares everything that allocates before the fork.
 * After that, step polls the pipes and tries a waitpid that does not block, and wait_for_end
 * repeats step until the end or the deadline. Both leave the reaping to collect, which then drains
 * the pipes. An fd of -1 means closed, and ended_ bars any further wait or signal, since the
 * system may reuse a reaped pid.
 */
#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

namespace relko::testing {
namespace {

// Appends one read's worth; false at the end of the stream (the fd is then
// closed and set to -1).
bool read_some(int& fd, std::string& into) {
    char buf[4096];
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n > 0) {
        into.append(buf, static_cast<std::size_t>(n));
        return true;
    }
    close(fd);
    fd = -1;
    return false;
}

// The test's environment with the command's changes, as "NAME=value" words.
std::vector<std::string> child_environment(const ChildCommand& command) {
    std::vector<std::string> words;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view word = *entry;
        const std::string_view name = word.substr(0, word.find('='));
        bool changed = false;
        // An inherited entry named by a change is dropped here, so the new value added below does
        // not become a second entry of that name.
        for (const auto& change : command.env) {
            changed = changed || change.first == name;
        }
        if (!changed) {
            words.emplace_back(word);
        }
    }
    for (const auto& [name, value] : command.env) {
        if (!value.empty()) {
            words.push_back(name + "=" + value);
        }
    }
    return words;
}

// The pointers lead into the strings of `words`, which must stay alive and unchanged until execve;
// the closing null is how execve finds the end.
std::vector<char*> pointers(std::vector<std::string>& words) {
    std::vector<char*> list;
    for (std::string& w : words) {
        list.push_back(w.data());
    }
    list.push_back(nullptr);
    return list;
}

// Runs in the child after fork, where the test's other threads may have left
// the allocator locked: only calls that are safe there. Never returns.
[[noreturn]] void become(const ChildCommand& command, char* const* argv, char* const* envp,
                         int output_fd, int errors_fd) {
    struct sigaction defaults {};
    defaults.sa_handler = SIG_DFL;
    for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
        sigaction(sig, &defaults, nullptr);
    }
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    // The pipes were made close-on-exec; dup2 gives the copies without it.
    dup2(output_fd, STDOUT_FILENO);
    if (command.errors == ChildErrors::with_output) {
        dup2(output_fd, STDERR_FILENO);
    } else if (command.errors == ChildErrors::own_pipe) {
        dup2(errors_fd, STDERR_FILENO);
    }
    execve(command.exe.c_str(), argv, envp);
    // Reached only if execve failed. _exit skips the exit handlers and stdio buffers copied from
    // the test, which exit would run and flush a second time.
    _exit(127);
}

}  // namespace

ChildProcess::ChildProcess(const ChildCommand& command) {
    std::vector<std::string> words{command.exe.string()};
    words.insert(words.end(), command.args.begin(), command.args.end());
    const std::vector<char*> argv = pointers(words);
    std::vector<std::string> environment = child_environment(command);
    const std::vector<char*> envp = pointers(environment);

    int out[2] = {-1, -1};
    int err[2] = {-1, -1};
    if (pipe2(out, O_CLOEXEC) != 0 ||
        (command.errors == ChildErrors::own_pipe && pipe2(err, O_CLOEXEC) != 0)) {
        // A pipe that was not made still has -1 at both ends and is passed over.
        for (const int fd : {out[0], out[1], err[0], err[1]}) {
            if (fd >= 0) {
                close(fd);
            }
        }
        ended_ = true;
        return;
    }
    pid_ = fork();
    if (pid_ == 0) {
        become(command, argv.data(), envp.data(), out[1], err[1]);
    }
    // The parent must give up its copies of the write ends, or its reads would never come to the
    // end of the stream.
    close(out[1]);
    if (err[1] >= 0) {
        close(err[1]);
    }
    output_fd_ = out[0];
    errors_fd_ = err[0];
    // No child holds the write ends after a failed fork, so read_rest meets the end at once and
    // closes both fds.
    if (pid_ < 0) {
        ended_ = true;
        read_rest();
    }
}

ChildProcess::~ChildProcess() {
    // SIGKILL cannot be caught or ignored, so the blocking wait comes to an end and no zombie is
    // left.
    if (pid_ > 0 && !ended_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    for (const int fd : {output_fd_, errors_fd_}) {
        if (fd >= 0) {
            close(fd);
        }
    }
}

void ChildProcess::step(std::chrono::milliseconds wait) {
    pollfd fds[2];
    nfds_t n = 0;
    for (const int fd : {output_fd_, errors_fd_}) {
        if (fd >= 0) {
            fds[n++] = pollfd{fd, POLLIN, 0};
        }
    }
    // A closed pipe is reported as POLLHUP even though only POLLIN was asked for, so any nonzero
    // revents leads to a read. With both pipes closed n is 0, and poll just sleeps for `wait`.
    if (poll(fds, n, static_cast<int>(wait.count())) > 0) {
        for (nfds_t i = 0; i < n; ++i) {
            if (fds[i].revents == 0) {
                continue;
            }
            if (fds[i].fd == output_fd_) {
                read_some(output_fd_, output_);
            } else {
                read_some(errors_fd_, errors_);
            }
        }
    }
    collect(false);
}

void ChildProcess::signal(int sig) const {
    if (pid_ > 0 && !ended_) {
        kill(pid_, sig);
    }
}

ChildRun ChildProcess::wait_for_end(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    ChildRun run;
    run.ended_by_itself = true;
    while (!ended_) {
        if (std::chrono::steady_clock::now() >= deadline) {
            signal(SIGKILL);
            collect(true);
            run.ended_by_itself = false;
        } else {
            step(std::chrono::milliseconds(20));
        }
    }
    run.status = status();
    run.output = output_;
    run.errors = errors_;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    return run;
}

bool ChildProcess::exited() const {
    return pid_ > 0 && ended_ && WIFEXITED(raw_status_);
}

int ChildProcess::status() const {
    if (pid_ <= 0 || !ended_) {
        return -1;
    }
    // An exit with 3 gives 3; an end by SIGKILL gives -9.
    return WIFEXITED(raw_status_) ? WEXITSTATUS(raw_status_) : -WTERMSIG(raw_status_);
}

void ChildProcess::collect(bool block) {
    if (ended_ || pid_ <= 0) {
        return;
    }
    // With WNOHANG waitpid returns 0 while the child still runs, so only its own pid counts as the
    // end.
    if (waitpid(pid_, &raw_status_, block ? 0 : WNOHANG) == pid_) {
        ended_ = true;
        read_rest();
    }
}

void ChildProcess::read_rest() {
    while (output_fd_ >= 0 && read_some(output_fd_, output_)) {
    }
    while (errors_fd_ >= 0 && read_some(errors_fd_, errors_)) {
    }
}

ChildRun run_child(const ChildCommand& command, std::chrono::milliseconds timeout) {
    return ChildProcess(command).wait_for_end(timeout);
}

}  // namespace relko::testing
