#include "media/runtime/diagnostics.h"

#include <string>

#include "media/runtime/state.h"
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

void refused(std::string_view call, const Refusal& refusal) {
    if (!diagnosing()) return;
    const Refusal said =
        state().started ? refusal : Refusal{Diagnostic::RuntimeNotStarted, "the runtime is not started"};
    std::string line = std::string(call) + " gave 0";
    if (!said.reason.empty()) line += ": " + said.reason;
    installedSink()(said.id, line);
}

void noticed(Diagnostic id, std::string_view what) {
    if (diagnosing()) installedSink()(id, what);
}

}  // namespace runtime

// Replaces the sink installed before; an empty one turns the reporting off again.
void SetDiagnosticSink(DiagnosticSink sink) { runtime::installedSink() = std::move(sink); }

}  // namespace media
