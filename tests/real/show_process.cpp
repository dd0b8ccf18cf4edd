#include "tests/real/show_process.h"

#include <dirent.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace tests::real {
namespace {

// A file that cannot be opened reads as empty text, which also covers a process that vanishes
// during the /proc walk.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

ShowProcess::ShowProcess(const std::string& program, const std::string& name, const std::vector<std::string>& arguments)
    : mark_("MERRY_REAL_RUN=" + std::to_string(getpid()) + "-" + name),
      stdoutPath_(name + ".stdout"),
      stderrPath_(name + ".stderr"),
      presentsPath_(std::filesystem::absolute(name + ".presents").string()) {
    std::filesystem::remove(presentsPath_);
    std::vector<char*> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) environment.push_back(*entry);
    environment.push_back(mark_.data());
    std::string preload = "LD_PRELOAD=" MERRY_XMAS_PRELOAD;
    environment.push_back(preload.data());
    std::string presents = "MERRY_PRESENT_COUNT=" + presentsPath_;
    environment.push_back(presents.data());
    environment.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, stdoutPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderrPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> argv = {const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environment.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
}

ShowProcess::~ShowProcess() {
    if (pid_ <= 0 || reaped_) return;
    // SIGKILL cannot be caught or ignored, so the blocking wait below ends, and it leaves no
    // zombie.
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
}

void ShowProcess::reap(int status) {
    reaped_ = true;
    // After a signal exitStatus_ keeps its -1, and after a normal exit signal_ keeps its 0.
    if (WIFEXITED(status)) exitStatus_ = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) signal_ = WTERMSIG(status);
}

bool ShowProcess::running() {
    if (pid_ <= 0 || reaped_) return false;
    int status = 0;
    // With WNOHANG waitpid gives 0 while the child still runs, so only its own pid means there is
    // a status to store.
    if (waitpid(pid_, &status, WNOHANG) == pid_) reap(status);
    return !reaped_;
}

std::optional<int> ShowProcess::waitExit(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // running() comes before the clock, so even a limit of zero looks once and reaps a child that
    // has already ended.
    while (running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // A child that never started is not reaped either, so it also gives nothing.
    if (!reaped_ || signal_ != 0) return std::nullopt;
    return exitStatus_;
}

void ShowProcess::suspend() {
    if (running()) kill(pid_, SIGSTOP);
}

void ShowProcess::resume() {
    if (running()) kill(pid_, SIGCONT);
}

std::string ShowProcess::howItEnded() {
    if (running()) return "it is still running";
    std::string how = signal_ != 0 ? "it was ended by signal " + std::to_string(signal_)
                                   : "it exited with status " + std::to_string(exitStatus_);
    // The count includes the present of the cleared window when the display opens.
    uint64_t presents = 0;
    std::ifstream(presentsPath_, std::ios::binary).read(reinterpret_cast<char*>(&presents), sizeof presents);
    how += " after presenting " + std::to_string(presents > 0 ? presents - 1 : 0) + " frames";
    return how + "; stderr: " + stderrText();
}

std::string ShowProcess::stdoutText() const { return readFile(stdoutPath_); }
std::string ShowProcess::stderrText() const { return readFile(stderrPath_); }

std::vector<pid_t> ShowProcess::markedProcesses() const {
    std::vector<pid_t> found;
    DIR* proc = opendir("/proc");
    if (proc == nullptr) return found;
    // The NUL in front needs a match in the text searched: the first entry of an environment has
    // none before it, so one is prepended there too.
    const std::string wholeEntry = std::string(1, '\0') + mark_ + std::string(1, '\0');
    while (dirent* entry = readdir(proc)) {
        char* end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        // Keeps only the names that are numbers throughout: "self" parses as 0, and a name with
        // trailing letters leaves `end` short of the NUL.
        if (pid <= 0 || *end != '\0') continue;
        // Entries end with a NUL; matching a whole entry keeps one mark from matching another
        // that it is a prefix of.
        const std::string environment =
            std::string(1, '\0') + readFile("/proc/" + std::string(entry->d_name) + "/environ");
        if (environment.find(wholeEntry) != std::string::npos) found.push_back(static_cast<pid_t>(pid));
    }
    closedir(proc);
    return found;
}

}  // namespace tests::real
