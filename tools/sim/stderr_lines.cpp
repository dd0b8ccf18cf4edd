#include "tools/sim/stderr_lines.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace tools::sim {
namespace {

// Writes all of `text` to `fd`, as far as it takes it.
void writeAll(int fd, const std::string& text) {
    for (size_t done = 0; done < text.size();) {
        const ssize_t wrote = write(fd, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return;
        done += size_t(wrote);
    }
}

}  // namespace

StderrLines::StderrLines(std::string prefix) : prefix_(std::move(prefix)) {
    std::fflush(stderr);
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return;
    real_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    if (real_ < 0 || dup2(ends[1], STDERR_FILENO) < 0) {
        if (real_ >= 0) close(real_);
        real_ = -1;
        close(ends[0]);
        close(ends[1]);
        return;
    }
    close(ends[1]);
    if (isatty(real_)) {
        const int copy = fcntl(real_, F_DUPFD_CLOEXEC, 3);
        if (copy >= 0 && !(terminal_ = fdopen(copy, "w"))) close(copy);
    }
    reader_ = std::thread([this, from = ends[0]] { forward(from); });
}

StderrLines::~StderrLines() {
    if (real_ < 0) return;
    std::fflush(stderr);
    // The pipe's last writing end closes: the reader sees its end after the last line.
    dup2(real_, STDERR_FILENO);
    reader_.join();
    if (terminal_) std::fclose(terminal_);
    close(real_);
}

void StderrLines::forward(int from) {
    std::string pending;
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(from, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        pending.append(buffer, size_t(got));
        for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
            const std::string line = pending.substr(0, end + 1);
            writeAll(real_, line.starts_with(prefix_) ? line : prefix_ + line);
        }
    }
    if (!pending.empty()) writeAll(real_, (pending.starts_with(prefix_) ? pending : prefix_ + pending) + "\n");
    close(from);
}

}  // namespace tools::sim
