/*
 * Starts the fontconfig-backed FontSystem and opens its fonts. One library is loaded at the start
 * and shared with each font, which also gets its own fresh pattern from requestPattern. A pattern
 * that could not be built arrives at SystemFont::open as nullptr and comes back as a null font.
 */
#include "media/text/font.h"
#include "media/text/font_match.h"
#include "media/text/system_font.h"

namespace media::text {
namespace {

constexpr int64_t kDefaultEmPixels = 16;

class FontconfigSystem final : public FontSystem {
public:
    explicit FontconfigSystem(std::shared_ptr<FontLibrary> library) : library_(std::move(library)) {}

    std::unique_ptr<Font> open(const std::string& familyUtf8, int64_t emPixels, const Smoothing& desktop) override {
        // Zero and negative sizes are refused before any pattern is built.
        if (emPixels < 1) return nullptr;
        return SystemFont::open(library_, requestPattern(familyUtf8, emPixels, desktop), emPixels);
    }

    std::unique_ptr<Font> openDefault(const Smoothing& desktop) override {
        // No family: what fontconfig's substitutions make of an empty request.
        return SystemFont::open(library_, requestPattern("", kDefaultEmPixels, desktop), kDefaultEmPixels);
    }

private:
    std::shared_ptr<FontLibrary> library_;
};

}  // namespace

std::unique_ptr<FontSystem> FontSystem::start() {
    std::shared_ptr<FontLibrary> library = FontLibrary::start();
    if (!library) return nullptr;
    return std::make_unique<FontconfigSystem>(std::move(library));
}

}  // namespace media::text
