// The SDL display keeps turned copies back and hands them to SDL grouped by texture, out of the
// order they were drawn where they cannot touch the same pixel. The frame must be the one SDL
// draws from the same calls made one by one (SDL_RenderCopyExF with the alpha modulation, as the
// display did before it grouped them): compared bit for bit, on the same renderer.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "tests/support/image_compare.h"
#include "tests/support/sdl_fixture.h"

namespace tests::gpu {
namespace {

using media::SpriteData;
using media::raster::Placement;

// Every texel its own colour, with alphas across the range; `seed` tells the sprites apart.
SpriteData patternSprite(int64_t side, uint32_t seed) {
    SpriteData sprite;
    sprite.width = sprite.height = side;
    std::mt19937 random(seed);
    for (int64_t i = 0; i < side * side; ++i) sprite.pixels.push_back(static_cast<uint32_t>(random()));
    return sprite;
}

// Pattern sprites of 32 x 32 texels, one for each seed.
std::vector<SpriteData> patternSprites(std::initializer_list<uint32_t> seeds) {
    std::vector<SpriteData> sprites;
    for (const uint32_t seed : seeds) sprites.push_back(patternSprite(32, seed));
    return sprites;
}

struct Draw {
    size_t sprite;
    Placement where;
    bool blended;
    int64_t intensity;
};

// `count` turned draws cycling through `sprites` sprites, as the snow draws them: crowded enough
// that many overlap, some reaching past the screen's edges.
std::vector<Draw> crowd(int64_t width, int64_t height, size_t sprites, int count, uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<Draw> draws;
    for (int i = 0; i < count; ++i) {
        const int64_t side = 2 + static_cast<int64_t>(random() % 60);
        const float angle = static_cast<float>(static_cast<int>(random() % 72000) - 36000) / 100.0f *
                            static_cast<float>(std::numbers::pi / 180.0);
        draws.push_back({i % sprites,
                         {static_cast<int64_t>(random() % (width + 80)) - 40,
                          static_cast<int64_t>(random() % (height + 80)) - 40, side, side, angle},
                         true,
                         static_cast<int64_t>(random() % 256)});
    }
    return draws;
}

class CopyBatching : public support::SdlPlatformTest {
protected:
    void SetUp() override {
        SdlPlatformTest::SetUp();
        ASSERT_TRUE(openDesktop());
        // The GL renderer keeps its context current on its window.
        renderer_ = SDL_GetRenderer(SDL_GL_GetCurrentWindow());
        ASSERT_NE(renderer_, nullptr);
    }

    // The frame SDL draws from `draws` one by one, with textures of its own made from `sprites`.
    std::vector<uint32_t> drawnByHand(const std::vector<SpriteData>& sprites, const std::vector<Draw>& draws) {
        std::vector<SDL_Texture*> textures;
        for (const SpriteData& sprite : sprites) {
            const int side = static_cast<int>(sprite.width);
            SDL_Texture* texture =
                SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, side, side);
            SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
            SDL_UpdateTexture(texture, nullptr, sprite.pixels.data(), side * 4);
            textures.push_back(texture);
        }
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0x18, 0x30, 0x50, 0xFF);
        SDL_RenderClear(renderer_);
        for (const Draw& d : draws) {
            SDL_Texture* texture = textures[d.sprite];
            SDL_SetTextureBlendMode(texture, d.blended ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
            SDL_SetTextureAlphaMod(texture, static_cast<Uint8>(d.blended ? d.intensity : 255));
            const SDL_FRect to{static_cast<float>(d.where.x), static_cast<float>(d.where.y),
                               static_cast<float>(d.where.width), static_cast<float>(d.where.height)};
            SDL_RenderCopyExF(renderer_, texture, nullptr, &to, d.where.angle * (180.0 / std::numbers::pi), nullptr,
                              SDL_FLIP_NONE);
        }
        std::vector<uint32_t> frame = platform_->captureFrame();
        for (SDL_Texture* texture : textures) SDL_DestroyTexture(texture);
        return frame;
    }

    // The same through the display; `between(i)` runs before draw i.
    std::vector<uint32_t> drawnByDisplay(std::vector<SpriteData>& sprites, const std::vector<Draw>& draws,
                                         const std::function<void(size_t)>& between = {}) {
        for (SpriteData& sprite : sprites) EXPECT_TRUE(platform_->display().uploadSprite(sprite));
        platform_->display().clearFrame(0xFF503018u);
        for (size_t i = 0; i < draws.size(); ++i) {
            if (between) between(i);
            const Draw& d = draws[i];
            platform_->display().drawSprite(sprites[d.sprite], d.where, d.blended, d.intensity);
        }
        return platform_->captureFrame();
    }

    ::testing::AssertionResult same(const std::string& name, const std::vector<uint32_t>& drawn,
                                    const std::vector<uint32_t>& expected) {
        return support::imagesMatch(name, {drawn, desktop_.width, desktop_.height},
                                    {expected, desktop_.width, desktop_.height}, {.channel = 0, .pixels = 0});
    }

    SDL_Renderer* renderer_ = nullptr;
};

TEST_F(CopyBatching, CrowdsDrawAsOneByOne) {
    const struct {
        const char* name;
        size_t sprites;
        int count;
    } cases[] = {
        {"one-texture", 1, 600}, {"five-textures", 5, 600}, {"five-textures-dense", 5, 3000}, {"two-textures", 2, 200}};
    for (const auto& c : cases) {
        std::vector<SpriteData> sprites;
        for (size_t i = 0; i < c.sprites; ++i) sprites.push_back(patternSprite(32, static_cast<uint32_t>(i + 1)));
        const std::vector<Draw> draws = crowd(desktop_.width, desktop_.height, c.sprites, c.count, 1225);
        EXPECT_TRUE(same(c.name, drawnByDisplay(sprites, draws), drawnByHand(sprites, draws)));
    }
}

TEST_F(CopyBatching, ChangesToKeptTexturesComeAfterTheirCopies) {
    std::vector<Draw> draws = crowd(desktop_.width, desktop_.height, 3, 300, 7);
    // Half-way, the same sprites opaque: a blend mode change while copies are kept.
    for (size_t i = 150; i < 300; ++i) draws[i].blended = false;
    {
        std::vector<SpriteData> sprites = patternSprites({1, 2, 3});
        EXPECT_TRUE(same("blend-mode-change", drawnByDisplay(sprites, draws), drawnByHand(sprites, draws)));
    }
    {
        // Sprite 0's pixels replaced half-way: the first half shows the old ones.
        std::vector<SpriteData> sprites = patternSprites({1, 2, 3});
        const std::vector<SpriteData> expectedSprites = patternSprites({1, 2, 3, 99});
        const std::vector<Draw> blended = crowd(desktop_.width, desktop_.height, 3, 300, 7);
        std::vector<Draw> byHand = blended;
        for (size_t i = 150; i < 300; ++i)
            if (byHand[i].sprite == 0) byHand[i].sprite = 3;
        const auto drawn = drawnByDisplay(sprites, blended, [&](size_t i) {
            if (i != 150) return;
            sprites[0].pixels = expectedSprites[3].pixels;
            ASSERT_TRUE(platform_->display().uploadSprite(sprites[0]));
        });
        EXPECT_TRUE(same("pixels-replaced", drawn, drawnByHand(expectedSprites, byHand)));
    }
}

}  // namespace
}  // namespace tests::gpu
