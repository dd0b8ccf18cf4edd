// Turned copies kept back from SDL and handed over as one geometry call for each group of copies
// of a texture, instead of two calls and SDL's checks for every copy.
//
// Copies are drawn in order (blended, mostly), so a copy may join an earlier group of its
// texture only if no copy kept between that group and it can touch a pixel it touches: then
// every pixel sees the copies that reach it in the order they were made, and the frame is the one
// the copies drawn one by one would give. Whether two copies can touch a pixel is told by a grid
// of 48-pixel tiles over the screen that remembers the last group drawing into each tile: a copy
// joins the latest group of its texture if that comes no earlier than any group in the tiles its
// bounds (with a pixel's margin) cross, or starts a new group at the end. Copies off the screen
// land in its edge tiles, which only costs them a group of their own at times. Copies are only
// written down as they come; the grouping is done at the flush, in one loop over them, so that
// the grid and the groups are touched while they are in the caches. For the show's 512 flakes
// (five glyphs in turn) that makes about 40 calls a pass at 1920x1080.
//
// What is kept refers to SDL textures by pointer and uses their blend mode as it is at the
// flush: whoever changes a texture's blend mode or pixels, or destroys it, while copies of it are
// kept, flushes first; so does anything else drawing into the frame, reading it or presenting it.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "media/raster/raster.h"

namespace media::sdl {

class CopyBatches {
public:
    // Keeps a copy of `texture` into the placement's rectangle turned by `degrees` (not whole
    // turns: at the corners turnedCopyCorners gives) with alpha `alpha`, on a screen of this
    // size (a new size flushes what is kept first).
    void add(SDL_Renderer* renderer, SDL_Texture* texture, const raster::Placement& where, double degrees, Uint8 alpha,
             int screenWidth, int screenHeight);
    // True when copies of `texture` are kept.
    bool holds(const SDL_Texture* texture) const;
    // Hands every kept copy to SDL, group by group, and forgets them.
    void flush(SDL_Renderer* renderer);
    // Forgets the kept copies without drawing them (their renderer is going).
    void drop() { copies_.clear(); }

private:
    struct Copy {
        SDL_Texture* texture;
        float corners[8];
        Uint8 alpha;
    };
    struct Group {
        SDL_Texture* texture;
        uint32_t count;
        uint32_t first;  // where its copies start in positions_ and colours_, in copies
        uint32_t next;   // where its next copy goes while they are sorted
    };
    // The latest group of a texture, as 1 + its index (0 before it has one).
    struct Latest {
        SDL_Texture* texture;
        uint32_t group;
    };
    // Tiles of 48 x 48 pixels: wider than any flake turned (45 pixels at scale 1 with the
    // margin), so that a flake crosses at most two each way.
    static constexpr int kTile = 48;

    void resize(int screenWidth, int screenHeight);
    // Gives each kept copy its group in copyGroups_ and counts the groups' copies.
    void group();

    std::vector<Copy> copies_;
    int width_ = 0, height_ = 0, columns_ = 0;
    // What a flush works with, kept for their memory: per tile, 1 + the last group drawing into
    // it (0 for none); per copy its group; the groups; each texture's latest group (the textures
    // are few); the copies' corners and colours in group order; a copy's texture coordinates and
    // triangles, repeated for the largest group.
    std::vector<uint32_t> tiles_;
    std::vector<uint32_t> copyGroups_;
    std::vector<Group> groups_;
    std::vector<Latest> latest_;
    std::vector<float> positions_;
    std::vector<SDL_Color> colours_;
    std::vector<float> textureCoordinates_;
    std::vector<int> indices_;
};

}  // namespace media::sdl
