#include "tests/support/trace_capture.h"

#include <cstdlib>

#include "media/setup.h"

namespace testing_support {

TraceCapture::TraceCapture() {
    stream_ = open_memstream(&buffer_, &size_);
    media::SetTraceOutput(stream_);
}

TraceCapture::~TraceCapture() { finish(); }

void TraceCapture::finish() {
    if (!stream_) return;
    media::SetTraceOutput(nullptr);
    std::fclose(stream_);
    stream_ = nullptr;
    std::string all(buffer_, size_);
    std::free(buffer_);
    buffer_ = nullptr;
    size_t start = 0;
    for (size_t end; (end = all.find('\n', start)) != std::string::npos; start = end + 1)
        lines_.push_back(all.substr(start, end - start));
}

std::vector<std::string> TraceCapture::lines() {
    finish();
    return lines_;
}

std::string callName(const std::string& line) { return line.substr(0, line.find(' ')); }

}  // namespace testing_support
