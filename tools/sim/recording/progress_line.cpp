#include "tools/sim/recording/progress_line.h"

#include <algorithm>
#include <cmath>

namespace tools::sim::recording {
namespace {

constexpr auto kRedrawInterval = std::chrono::milliseconds(200);

}  // namespace

std::string progressText(int64_t done, int64_t total, double seconds) {
    total = std::max(total, done);
    std::string text = "frame " + std::to_string(done) + "/" + std::to_string(total);
    if (done <= 0 || seconds <= 0) return text + "  -- fps  --:-- left";
    const double rate = double(done) / seconds;
    const int64_t left = int64_t(std::ceil(double(total - done) / rate));
    char figures[64];
    std::snprintf(figures, sizeof figures, "  %.1f fps  %lld:%02lld left", rate, (long long)(left / 60),
                  (long long)(left % 60));
    return text + figures;
}

ProgressLine::ProgressLine(std::FILE* terminal, int64_t total)
    : terminal_(terminal), total_(total), start_(std::chrono::steady_clock::now()), drawn_(start_) {}

void ProgressLine::draw(int64_t done) {
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    const std::string text = progressText(done, total_, seconds);
    std::fprintf(terminal_, "\r%s%*s", text.c_str(), int(width_ > text.size() ? width_ - text.size() : 0), "");
    std::fflush(terminal_);
    width_ = text.size();
}

void ProgressLine::update(int64_t done) {
    if (!terminal_) return;
    const auto now = std::chrono::steady_clock::now();
    if (now - drawn_ < kRedrawInterval) return;
    drawn_ = now;
    draw(done);
}

void ProgressLine::finish(int64_t done) {
    if (!terminal_) return;
    draw(done);
    std::fputc('\n', terminal_);
    std::fflush(terminal_);
}

}  // namespace tools::sim::recording
