// The steps the show's run is made of, each in a file of its own.
#pragma once

#include <cstdint>
#include <string>

#include "media/media.h"

namespace greeting {

// Sprite numbers.
inline constexpr int64_t GlyphSprite = 0;   // the first of the snowflake and star glyphs
inline constexpr int64_t GlyphSprites = 5;  // how many: GlyphSprite to GlyphSprite + 4
inline constexpr int64_t MerrySprite = 5;
inline constexpr int64_t XmasSprite = 6;
inline constexpr int64_t BackgroundSprite = 1000;

// Layout: the show's scale, chosen once from the desktop's, and the sizes that follow it.
void ChooseScale(const media::DesktopMode& desktop);
int64_t nearest(double v);  // rounded to the nearest integer, ties to even
int64_t Scaled(int64_t pixels);
inline constexpr int64_t PictureWidth = 800;  // the picture the layout centres, at scale 1
inline constexpr int64_t PictureHeight = 600;
inline constexpr int64_t GlyphSide = 32;      // the glyph sprites' side, at scale 1
inline constexpr int64_t CaptionWidth = 256;  // the built-in captions' sprites
inline constexpr int64_t CaptionHeight = 80;  // and the least height of a card's
inline constexpr int64_t CaptionMargin = 8;   // blank columns either side of a card's caption
inline constexpr int64_t CaptionPoints = 50;
inline constexpr char16_t CaptionFace[] = u"Times";

// Assets: rebuilds the picture and the packed module from the data area, loads the picture as
// BackgroundSprite and the unpacked module as music 0.
int64_t DecodeDataBlock(int64_t lastIndex);
void LoadAssets();

// Text sprites: loads the fonts and makes the five glyph sprites and the two captions.
void MakeTextSprite(int64_t spriteNo, std::u16string text, int64_t width, int64_t height, int32_t colour);
void MakeTextSprites();
// The size of caption 0 (MerrySprite) or 1 (XmasSprite) as made.
int64_t CaptionSpriteWidth(int64_t which);
int64_t CaptionSpriteHeight(int64_t which);

// Snow: seeds the 512 flakes once; moves and draws them every frame.
void SeedSnowField();
void SnowPass();

// Background, music and captions.
void ShowFirstFrame();
void DrawBackground();
void DrawCaption();

}  // namespace greeting
