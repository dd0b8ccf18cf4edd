// The data reader over the embedded data area.
#include "media/media.h"
#include "media/runtime/state.h"
#include "media/runtime/trace.h"

namespace media {

// Accepts 0 up to and including the string count: with 3 strings, 3 is taken and parks the cursor
// at the end, while 4 or -1 gives 0 and leaves it where it was.
int64_t SetDataCursor(int64_t label) {
    runtime::Runtime& rt = runtime::state();
    bool placed = label >= 0 && label <= int64_t(runtime::dataArea().size());
    if (placed) rt.dataCursor = size_t(label);
    return runtime::traced(int64_t(placed), "SetDataCursor", label);
}

std::u16string ReadDataText() {
    runtime::Runtime& rt = runtime::state();
    std::span<const char16_t* const> strings = runtime::dataArea();
    std::u16string text;
    if (rt.dataCursor < strings.size()) {
        // A null entry reads as empty text but still uses up its place; at the end, reads give
        // empty text and the cursor stays.
        if (const char16_t* s = strings[rt.dataCursor]) text = s;
        ++rt.dataCursor;
    }
    return runtime::traced(text, "ReadDataText");
}

}  // namespace media
