// The real program as a child process: started with its standard output and error sent to
// files, waited for with a bound, and killed and reaped whatever way a test ends.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace tests::real {

class ShowProcess {
public:
    // Starts `program` with `arguments` (none by default). Its output goes to `<name>.stdout` and `<name>.stderr`
    // in the working directory, the count of its presents to `<name>.presents`; its environment
    // is the test's plus a mark unique to this run, which every process it starts inherits.
    ShowProcess(const std::string& program, const std::string& name, const std::vector<std::string>& arguments = {});
    ~ShowProcess();
    ShowProcess(const ShowProcess&) = delete;
    ShowProcess& operator=(const ShowProcess&) = delete;

    bool started() const { return pid_ > 0; }
    // True while the child has not exited (reaps it once it has).
    bool running();
    // Waits up to `limit` for the child to exit; its exit status, or nothing when it is still
    // running or was ended by a signal.
    std::optional<int> waitExit(std::chrono::milliseconds limit);
    // Whether the child ended by a signal, and which (0 when not).
    int termSignal() const { return signal_; }
    // Stops the child (SIGSTOP) while the window system does what a test waits for, and lets it
    // go on (SIGCONT).
    void suspend();
    void resume();
    // How a child that is no longer running ended: its exit status or signal and how many frames
    // it had presented, then its stderr.
    std::string howItEnded();

    std::string stdoutText() const;
    std::string stderrText() const;
    // Processes still alive that carry this run's mark, the child itself included.
    std::vector<pid_t> markedProcesses() const;

private:
    void reap(int status);

    pid_t pid_ = -1;
    bool reaped_ = false;
    int exitStatus_ = -1;
    int signal_ = 0;
    std::string mark_;
    std::string stdoutPath_;
    std::string stderrPath_;
    std::string presentsPath_;
};

}  // namespace tests::real
