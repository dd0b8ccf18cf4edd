// Drawing into a sprite: the context, its mode and font, boxes and text.
#include "media/media.h"
#include "media/runtime/state.h"
#include "media/runtime/trace.h"

namespace media {

using runtime::state;

namespace {

// The canvas points into the sprite's own pixels, so drawing changes the sprite at once; it is
// made anew for each call and must not outlive the pixel vector.
raster::Canvas contextCanvas(SpriteData& sprite) {
    return {sprite.pixels.data(), sprite.width, sprite.height};
}

// The font a context starts with, made the first time one is needed.
const text::Font* defaultFont(runtime::Runtime& rt) {
    if (!rt.defaultFont && rt.fontSystem) rt.defaultFont = rt.fontSystem->openDefault();
    return rt.defaultFont.get();
}

}  // namespace

// One context at a time: a second call gives 0 until EndDrawing. Each opening starts over with
// overwriting and the default font, whatever the last context had chosen.
int64_t BeginSpriteDrawing(int64_t spriteNo) {
    runtime::Runtime& rt = state();
    SpriteData* sprite = runtime::findSprite(spriteNo);
    bool opened = sprite && !rt.context.sprite;
    if (opened) rt.context = {sprite, raster::DrawMode::Overwrite, defaultFont(rt)};
    return runtime::traced(int64_t(opened), "BeginSpriteDrawing", spriteNo);
}

int64_t SetDrawMode(int64_t mode) {
    runtime::DrawingContext& context = state().context;
    bool known = mode == DrawOverwrite || mode == DrawBlend;
    bool set = context.sprite && known;
    if (set) context.mode = mode == DrawBlend ? raster::DrawMode::Blend : raster::DrawMode::Overwrite;
    return runtime::traced(int64_t(set), "SetDrawMode", mode);
}

void FillBox(int64_t x, int64_t y, int64_t width, int64_t height, Colour32 colour) {
    runtime::trace("FillBox", x, y, width, height, colour);
    runtime::DrawingContext& context = state().context;
    if (context.sprite) raster::fillBox(contextCanvas(*context.sprite), x, y, width, height, uint32_t(colour), context.mode);
}

// The context borrows the font that rt.fonts owns. An unknown number, or no open context, gives 0
// and keeps the font in use.
int64_t SelectFont(int64_t fontNo) {
    runtime::Runtime& rt = state();
    auto it = rt.fonts.find(fontNo);
    bool selected = rt.context.sprite && it != rt.fonts.end();
    if (selected) rt.context.font = it->second.get();
    return runtime::traced(int64_t(selected), "SelectFont", fontNo);
}

// Gives the x just past the text, so that a following text can go on from there: at x 10 a
// rendering 42 wide gives 52. When nothing is drawn it gives x back.
int64_t DrawTextAt(int64_t x, int64_t y, std::u16string_view text, Colour32 frontColour, Colour32 backColour) {
    runtime::DrawingContext& context = state().context;
    int64_t end = x;
    if (context.sprite && context.font && !text.empty()) {
        text::Rendering rendering = context.font->render(text);
        raster::Canvas canvas = contextCanvas(*context.sprite);
        // The top byte of the back colour decides: 0x00FFFFFF draws no box, 0x80000000 does. The
        // box goes first because the text is laid over it; the draw mode applies to the box only.
        if (uint32_t(backColour) >> 24 != 0)
            raster::fillBox(canvas, x, y, rendering.width, rendering.height, uint32_t(backColour), context.mode);
        raster::layCoverage(canvas, x, y, {rendering.rgb.data(), rendering.width, rendering.height}, uint32_t(frontColour));
        end = x + rendering.width;
    }
    return runtime::traced(end, "DrawTextAt", x, y, text, frontColour, backColour);
}

void EndDrawing() {
    runtime::trace("EndDrawing");
    runtime::DrawingContext& context = state().context;
    if (!context.sprite) return;
    // The drawing calls change only the pixels in memory, so the finished sprite is handed on
    // once, here, before the context forgets it.
    runtime::uploadIfShown(*context.sprite);
    context = {};
}

}  // namespace media
