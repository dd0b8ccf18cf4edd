#include "media/runtime/diagnostics.h"

#include <string>

#include "media/setup.h"

namespace media {
namespace runtime {
namespace {

DiagnosticSink& installedSink() {
    static DiagnosticSink sink;
    return sink;
}

}  // namespace

bool diagnosing() { return static_cast<bool>(installedSink()); }

void refused(std::string_view call, std::string_view reason) {
    if (!diagnosing()) return;
    std::string line = std::string(call) + " gave 0";
    if (!reason.empty()) line += ": " + std::string(reason);
    installedSink()(line);
}

void noticed(std::string_view what) {
    if (diagnosing()) installedSink()(what);
}

}  // namespace runtime

void SetDiagnosticSink(DiagnosticSink sink) { runtime::installedSink() = std::move(sink); }

}  // namespace media
