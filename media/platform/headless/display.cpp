#include "media/platform/headless/display.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>

namespace media::headless {
namespace {

constexpr int64_t kUnshownPassNanoseconds = 1'000'000;

// Makes `frame` `pixels` long, opaque black. A frame is megabytes that each pass's snow reaches
// all over, a row a few pixels long here and there: on 2 MB pages those rows miss the address
// translation caches far less often. The pages are asked for before the first write, while the
// kernel can still give them; where it cannot, the frame is the same on small pages.
void allocateFrame(std::vector<uint32_t>& frame, size_t pixels) {
    frame.clear();
    frame.shrink_to_fit();
    frame.reserve(pixels);
    constexpr uintptr_t kPage = uintptr_t{1} << 21;
    const uintptr_t first = (reinterpret_cast<uintptr_t>(frame.data()) + kPage - 1) & ~(kPage - 1);
    const uintptr_t last = reinterpret_cast<uintptr_t>(frame.data() + pixels) & ~(kPage - 1);
    if (first < last) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
    frame.assign(pixels, 0xFF000000u);
}

bool contains(const std::vector<int64_t>& passes, int64_t pass) {
    return std::find(passes.begin(), passes.end(), pass) != passes.end();
}

}  // namespace

bool HeadlessDisplay::startSpriteEngine() {
    log_.push_back("startSpriteEngine");
    // The adapter lists 16- and 32-bit modes whatever the desktop's depth; the depth is judged
    // when the display opens.
    return machine_.renderer || fail("the machine has no accelerated renderer");
}

bool HeadlessDisplay::open(int64_t width, int64_t height, int64_t depth, const std::string&,
                           bool waitForVerticalBlank) {
    log_.push_back("openDisplay");
    if (open_ || machine_.displays.empty())
        return fail(open_ ? "the display is already open" : "the machine has no display");
    const DesktopMode& desktop = machine_.displays[0];
    if (width != desktop.width || height != desktop.height || (depth != 16 && depth != 32))
        return fail("the primary display has no " + std::to_string(width) + " x " + std::to_string(height) +
                    " mode at " + std::to_string(depth) + " bits a pixel");
    open_ = true;
    vsync_ = waitForVerticalBlank;
    width_ = width;
    height_ = height;
    allocateFrame(frame_, size_t(width * height));
    redraw_.forget();
    framesShown_ = 0;
    pumps_ = 0;
    openedAt_ = clock_.now();
    return true;
}

void HeadlessDisplay::close() {
    log_.push_back("closeDisplay");
    open_ = false;
    frame_.clear();
    frame_.shrink_to_fit();
    redraw_.forget();
}

std::vector<WindowEvent> HeadlessDisplay::pumpEvents() {
    const int64_t pass = ++pumps_;
    const Script& script = machine_.script;
    std::vector<WindowEvent> events;
    const bool wasInForeground = script.inForeground(pass - 1);
    if (wasInForeground && !script.inForeground(pass)) events.push_back(WindowEvent::Deactivated);
    if (!wasInForeground && script.inForeground(pass)) events.push_back(WindowEvent::Activated);
    if (contains(script.closeRequests, pass)) events.push_back(WindowEvent::CloseRequested);
    for (auto [at, milliseconds] : script.deviceLost)
        if (at == pass) lostUntil_ = clock_.now() + milliseconds * 1'000'000;
    if (contains(script.deviceNeedsRestore, pass)) restoreDue_ = true;
    if (contains(script.deviceBroken, pass)) broken_ = true;
    return events;
}

DeviceCondition HeadlessDisplay::condition() {
    if (broken_) return DeviceCondition::Broken;
    if (clock_.now() < lostUntil_) return DeviceCondition::Lost;
    if (restoreDue_) return DeviceCondition::NeedsRestore;
    return DeviceCondition::Usable;
}

bool HeadlessDisplay::restore() {
    restoreDue_ = false;
    ++restores_;
    return true;
}

bool HeadlessDisplay::present() {
    if (!open_) return false;
    ++framesShown_;
    if (vsync_) {
        // Exact refresh instants from the open, so rounding never drifts.
        const int64_t hz = machine_.refreshHz > 0 ? machine_.refreshHz : 60;
        const int64_t next = openedAt_ + int64_t(__int128(framesShown_) * 1'000'000'000 / hz);
        clock_.sleep(next - clock_.now());
    }
    redraw_.settle({frame_.data(), width_, height_});
    if (onShown_) onShown_({framesShown_, pumps_, clock_.now(), {frame_.data(), width_, height_}});
    return true;
}

// A pass that shows nothing still takes a little time: the machine runs it as fast as it can.
void HeadlessDisplay::discardFrame() { clock_.sleep(kUnshownPassNanoseconds); }

void HeadlessDisplay::clearFrame(uint32_t colour) {
    if (!open_) return;
    redraw_.clear({frame_.data(), width_, height_}, colour | 0xFF000000u);
}

void HeadlessDisplay::drawSprite(const SpriteData& sprite, const raster::Placement& where, bool blended,
                                 int64_t intensity) {
    if (!open_) return;
    const raster::ConstCanvas pixels{sprite.pixels.data(), sprite.width, sprite.height};
    auto* kept = textureOfKind<HeadlessTexture>(sprite.texture.get());
    if (kept != nullptr && kept->pixelsChanged != sprite.pixelsChanged) {
        kept->pixelsChanged = sprite.pixelsChanged;
        kept->name = ++pixelNames_;
        kept->visible.reset();
    }
    if (blended && kept != nullptr && !kept->visible) kept->visible = raster::visibleBox(pixels);
    const raster::TexelBox visible = !blended ? raster::TexelBox{} : kept ? *kept->visible : raster::visibleBox(pixels);
    const raster::Canvas frame{frame_.data(), width_, height_};
    const raster::NextDraw next{raster::coveredBox(frame, pixels, where, blended), kept ? kept->name : 0, pixels,
                                where.x, where.y};
    if (redraw_.beforeDraw(frame, next)) return;
    redraw_.drawn(raster::drawSprite(frame, pixels, visible, where, blended, static_cast<uint32_t>(intensity)));
}

bool HeadlessDisplay::uploadSprite(SpriteData& sprite) {
    if (!open_) return false;
    ++uploads_;
    auto texture = std::make_unique<HeadlessTexture>();
    texture->pixelsChanged = sprite.pixelsChanged;
    texture->name = ++pixelNames_;
    sprite.texture = std::move(texture);
    return true;
}

const std::vector<uint32_t>& HeadlessDisplay::captureFrame() {
    redraw_.settle({frame_.data(), width_, height_});
    return frame_;
}

}  // namespace media::headless
