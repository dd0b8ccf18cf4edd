// The call trace: one line per call the greeting makes into the runtime (docs/trace.md).
// Written at the public entry points, so it shows exactly what was asked for; costs one test of a
// pointer when off.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "media/media.h"

namespace media::runtime {

extern std::FILE* traceOutput;

// A memory address, traced as the allocation's ordinal and an offset ("@2+17").
struct Address {
    int64_t value;
};

class TraceLine {
public:
    explicit TraceLine(std::string_view name);
    void arg(int64_t value);
    void arg(float value);
    void arg(double value);
    void arg(std::u16string_view value);
    void arg(Address value);
    void result(int64_t value);
    void result(const DesktopMode& mode);
    void result(const std::u16string& value);
    void result(Address value);
    // Writes the line.
    void end();

private:
    std::string line_;
};

inline bool tracing() { return traceOutput != nullptr; }

// Traces a call without a result.
template <class... Args>
void trace(std::string_view name, const Args&... args) {
    if (!tracing()) return;
    TraceLine line(name);
    (line.arg(args), ...);
    line.end();
}

// Traces a call and its result, and gives the result back.
template <class Result, class... Args>
Result traced(Result result, std::string_view name, const Args&... args) {
    if (!tracing()) return result;
    TraceLine line(name);
    (line.arg(args), ...);
    line.result(result);
    line.end();
    return result;
}

}  // namespace media::runtime
