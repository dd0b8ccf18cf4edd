// The trace's line format: names, integers, floats, strings, addresses and results.
#include "tests/support/runtime_fixture.h"
#include "tests/support/trace_capture.h"

namespace tests::runtime {
namespace {

class Trace : public support::RuntimeTest {};

TEST_F(Trace, WritesOneLinePerCallInTheDocumentedForm) {
    start();
    // Capturing begins after start(), so the start itself leaves no line in the comparison.
    support::TraceCapture capture;
    media::QueryDesktopMode(0);
    media::QueryDesktopMode(7);
    int64_t block = media::AllocBlock(16);
    media::PutByte(block + 5, 300);
    // 12345 lies in no block, so it is written as @?. An address in a block is written as the
    // block's number and an offset, as in @1+5, which keeps traces equal from run to run although
    // real addresses differ.
    media::PutByte(12345, 1);
    media::SetSpriteAngle(3, 0.1f, 0);
    media::SetSpriteAngle(3, -360.0f, 1);
    media::OpenFullScreen(1, 2, 24, u"Caf\u00e9 \"\u2744\"\n\xD800", 0);
    media::PackRGBA(255, 0, 0, 255);
    EXPECT_EQ(capture.lines(), (std::vector<std::string>{
                                   "QueryDesktopMode 0 -> 320 240 32",
                                   "QueryDesktopMode 7 -> 0 0 0",
                                   "AllocBlock 16 -> @1+0",
                                   "PutByte @1+5 300",
                                   "PutByte @? 1",
                                   "SetSpriteAngle 3 0.1 0",
                                   "SetSpriteAngle 3 -360 1",
                                   "OpenFullScreen 1 2 24 \"Caf\u00e9 \\\"\u2744\\\"\\u000a\\ud800\" 0 -> 0",
                                   "PackRGBA 255 0 0 255 -> -16776961",
                               }));
}

TEST_F(Trace, StaysSilentWhenOff) {
    start();
    char* buffer = nullptr;
    size_t size = 0;
    std::FILE* stream = open_memstream(&buffer, &size);
    media::SetTraceOutput(stream);
    // Turns tracing off again before the traced call. It also means the runtime no longer holds
    // the stream when it is closed below.
    media::SetTraceOutput(nullptr);
    media::QueryDesktopMode(0);
    // open_memstream brings buffer and size up to date on a flush or close, so size has to be read
    // after this line. The buffer then belongs to the caller, who frees it.
    std::fclose(stream);
    EXPECT_EQ(size, 0u);
    std::free(buffer);
}

}  // namespace
}  // namespace tests::runtime
