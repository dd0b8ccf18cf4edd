// Numbered system fonts.
#include "media/media.h"
#include "media/runtime/state.h"
#include "media/runtime/trace.h"
#include "media/runtime/utf.h"

namespace media {

int64_t OpenFont(int64_t fontNo, std::u16string_view faceName, int64_t points) {
    runtime::Runtime& rt = runtime::state();
    auto old = rt.fonts.find(fontNo);
    if (old != rt.fonts.end()) {
        // A context drawing with the destroyed font goes back to the one it started with.
        if (rt.context.font == old->second.get()) rt.context.font = rt.defaultFont.get();
        rt.fonts.erase(old);
    }
    std::unique_ptr<text::Font> font;
    if (rt.fontSystem) {
        int64_t em = text::emPixels(points, runtime::machine()->fontDpi());
        if (em >= 1) font = rt.fontSystem->open(runtime::toUtf8(faceName), em);
    }
    bool made = font != nullptr;
    if (made) rt.fonts[fontNo] = std::move(font);
    return runtime::traced(int64_t(made), "OpenFont", fontNo, faceName, points);
}

}  // namespace media
