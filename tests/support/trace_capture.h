// Captures the runtime's trace for a test: every line kept in memory, or each line handed to a
// sink as it is written (for a whole show, whose trace runs to millions of lines).
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tests::support {

class TraceCapture {
public:
    using Sink = std::function<void(std::string_view line)>;
    TraceCapture();                    // starts tracing; lines() gives them
    explicit TraceCapture(Sink sink);  // starts tracing into the sink
    ~TraceCapture();                   // stops tracing
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;
    // Stops tracing and gives the lines kept (without their newlines).
    std::vector<std::string> lines();

private:
    static ssize_t write(void* self, const char* data, size_t size);
    void finish();

    Sink sink_;
    std::FILE* stream_ = nullptr;
    std::string partial_;
    std::vector<std::string> lines_;
};

// The operation name of a trace line (its first word).
std::string callName(std::string_view line);

}  // namespace tests::support
