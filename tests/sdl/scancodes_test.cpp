// The set-1 scan code table.
#include <gtest/gtest.h>

#include <SDL.h>

#include <set>

#include "media/platform/sdl/keyboard.h"

namespace tests::sdl {
namespace {

using media::sdl::setOneCode;
using media::sdl::translateKeyState;

// Anchors pin single keys to known codes; the sweep after them then shows that no code is given to
// two keys.
TEST(SetOneScanCodes, MapTheMainBlockToDistinctCodes) {
    struct Case {
        SDL_Scancode sdl;
        uint8_t code;
    };
    // The last anchor pins the unmapped case: a key outside the table gives 0.
    const Case anchors[] = {
        {SDL_SCANCODE_ESCAPE, 1}, {SDL_SCANCODE_0, 11},         {SDL_SCANCODE_RETURN, 28}, {SDL_SCANCODE_A, 30},
        {SDL_SCANCODE_GRAVE, 41}, {SDL_SCANCODE_BACKSLASH, 43}, {SDL_SCANCODE_M, 50},      {SDL_SCANCODE_SPACE, 57},
        {SDL_SCANCODE_F10, 68},   {SDL_SCANCODE_KP_PERIOD, 83}, {SDL_SCANCODE_F12, 88},    {SDL_SCANCODE_RCTRL, 0},
    };
    for (const auto& c : anchors) EXPECT_EQ(setOneCode(c.sdl), c.code) << SDL_GetScancodeName(c.sdl);

    std::set<uint8_t> codes;
    int mapped = 0;
    for (int sdl = 0; sdl < SDL_NUM_SCANCODES; ++sdl) {
        // Unmapped keys share the code 0, so they are kept out of the uniqueness check and the
        // count.
        if (const uint8_t code = setOneCode(sdl); code != 0) {
            ++mapped;
            EXPECT_TRUE(codes.insert(code).second) << "code " << int(code) << " used twice";
        }
    }
    // 1-83 without gaps, then F11 and F12.
    EXPECT_EQ(mapped, 85);
    // std::set is ordered, so begin() is the lowest code in use.
    EXPECT_EQ(*codes.begin(), 1);
}

TEST(SetOneScanCodes, TranslateTheStateOfDownKeysOnly) {
    uint8_t state[SDL_NUM_SCANCODES] = {};
    state[SDL_SCANCODE_ESCAPE] = 1;
    state[SDL_SCANCODE_KP_0] = 1;
    state[SDL_SCANCODE_RCTRL] = 1;  // unmapped
    uint8_t keys[256];
    // Filled with a value that is neither 0 nor 0x80, so an entry that the call leaves unwritten
    // fails the check.
    std::fill(std::begin(keys), std::end(keys), 0x55);
    translateKeyState(state, SDL_NUM_SCANCODES, keys);
    // Escape is code 1 and keypad 0 is code 82. Right Ctrl is down but unmapped, so it must leave
    // no mark, not even at keys[0].
    for (int code = 0; code < 256; ++code) EXPECT_EQ(keys[code], code == 1 || code == 82 ? 0x80 : 0) << code;

    // A short state (fewer entries than the table reaches) reads the missing keys as up.
    translateKeyState(state, SDL_SCANCODE_ESCAPE, keys);
    // The count passed was Escape's own index, so the entries ended just before it, though the
    // array still holds it as down.
    EXPECT_EQ(keys[1], 0);
    // A null state with a count of 0 reads as no key down.
    translateKeyState(nullptr, 0, keys);
    EXPECT_EQ(keys[82], 0);
}

}  // namespace
}  // namespace tests::sdl
