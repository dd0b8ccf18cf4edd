// Captures the runtime's trace in memory for a test.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace testing_support {

class TraceCapture {
public:
    TraceCapture();   // starts tracing into memory
    ~TraceCapture();  // stops tracing
    // Stops tracing and gives the lines written so far (without their newlines).
    std::vector<std::string> lines();

private:
    void finish();
    std::FILE* stream_ = nullptr;
    char* buffer_ = nullptr;
    size_t size_ = 0;
    std::vector<std::string> lines_;
};

// The operation name of a trace line (its first word).
std::string callName(const std::string& line);

}  // namespace testing_support
