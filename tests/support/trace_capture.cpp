/*
 * Catches the runtime's trace through a stdio stream whose writes come back to this object, which
 * cuts them into lines for a sink. Reading the stored lines ends the capture, as closing the
 * stream is what flushes its buffered text.
 */
#include "tests/support/trace_capture.h"

#include "media/setup.h"

namespace tests::support {

TraceCapture::TraceCapture() : TraceCapture([this](std::string_view line) { lines_.emplace_back(line); }) {}

TraceCapture::TraceCapture(Sink sink) : sink_(std::move(sink)) {
    cookie_io_functions_t io{};
    io.write = &TraceCapture::write;
    stream_ = fopencookie(this, "w", io);
    media::SetTraceOutput(stream_);
}

TraceCapture::~TraceCapture() { finish(); }

// Writes need not end at a line's end: "ab\ncd" passes on "ab" and keeps "cd" for the next write.
ssize_t TraceCapture::write(void* self, const char* data, size_t size) {
    auto* capture = static_cast<TraceCapture*>(self);
    capture->partial_.append(data, size);
    size_t start = 0;
    for (size_t end; (end = capture->partial_.find('\n', start)) != std::string::npos; start = end + 1)
        capture->sink_(std::string_view(capture->partial_).substr(start, end - start));
    capture->partial_.erase(0, start);
    return ssize_t(size);
}

void TraceCapture::finish() {
    if (!stream_) return;
    // The runtime lets go of the stream before it is closed.
    media::SetTraceOutput(nullptr);
    std::fclose(stream_);
    stream_ = nullptr;
}

std::vector<std::string> TraceCapture::lines() {
    finish();
    return lines_;
}

std::string callName(std::string_view line) { return std::string(line.substr(0, line.find(' '))); }

}  // namespace tests::support
