#pragma once
// A program run by a test as a child process (Linux: fork and exec): its
// output read through pipes while it runs, signals sent to it, its end
// collected. The child starts with default signal handling and an empty
// signal mask, since a test runner started in the background by a shell
// would otherwise pass on an ignored SIGINT, which SDL then leaves alone.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace relko::testing {

// Where the child's stderr goes.
enum class ChildErrors { own_pipe, with_output, inherited };

struct ChildCommand {
    std::filesystem::path exe;
    std::vector<std::string> args;  // after the program's own name
    // Set in the child; an empty value removes the variable.
    std::vector<std::pair<std::string, std::string>> env;
    ChildErrors errors = ChildErrors::own_pipe;
};

// What a child that ran to its end left.
struct ChildRun {
    bool ended_by_itself = false;  // not killed at the time limit
    int status = -1;               // exit status, or minus the signal
    std::string output;
    std::string errors;
    double seconds = 0;  // since the start
};

class ChildProcess {
  public:
    explicit ChildProcess(const ChildCommand& command);
    ~ChildProcess();  // a child still running is killed and collected
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Waits up to `wait` for output, appends what came, and collects the
    // child's end once it has come; after the end, the rest of its output
    // is read too.
    void step(std::chrono::milliseconds wait);
    void signal(int sig) const;
    // Steps until the end; after `timeout` the child is killed (SIGKILL).
    ChildRun wait_for_end(std::chrono::milliseconds timeout);

    bool started() const { return pid_ > 0; }
    bool ended() const { return ended_; }
    // Only once ended(): whether it exited (not ended by a signal), and its
    // exit status, or minus the signal that ended it.
    bool exited() const;
    int status() const;
    const std::string& output() const { return output_; }
    const std::string& errors() const { return errors_; }

  private:
    void collect(bool block);
    void read_rest();

    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    pid_t pid_ = -1;
    int output_fd_ = -1;
    int errors_fd_ = -1;
    bool ended_ = false;
    int raw_status_ = 0;
    std::string output_;
    std::string errors_;
};

// A child run to its end, killed after `timeout`.
ChildRun run_child(const ChildCommand& command, std::chrono::milliseconds timeout);

}  // namespace relko::testing
