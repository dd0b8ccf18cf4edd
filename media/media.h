// merry-xmas media runtime: the one header the greeting includes.
//
// Everything that touches the machine goes through these operations: the full-screen display and
// its frames, sprites and drawing into them, system fonts, the keyboard, memory blocks, the
// embedded data area, unpacking, the picture decoders and the music.
//
// Conventions
//   - Integer arguments and results are int64_t. An operation that can fail gives nonzero for
//     success and 0 for failure; it never crashes, hangs or touches memory it does not own on bad
//     arguments, it just fails (or, without a result, does nothing).
//   - Resources (sprites, fonts, music) are addressed by numbers the caller chooses.
//   - Every operation is for the main thread: the runtime's only thread of its own is the music
//     feeder.
//   - Which machine the runtime runs on (the SDL2 desktop or the headless one) is chosen before
//     StartMediaRuntime through media/setup.h; the greeting never sees it.
#pragma once

#include <cstdint>
#include <string_view>

namespace media {

// ---------------------------------------------------------------------------------------------
// The runtime as a whole

// Brings up every facility the greeting uses (memory blocks, data reader, fonts and 2D drawing,
// the picture decoders, the unpacker, the music player, the window and event machinery) and, as
// its last step, records the current mode of every attached display. Reports nothing. Calling it
// again while the runtime is up does nothing.
void StartMediaRuntime();

// Closes everything that was started, in this order: unpacker, music (stopped, its feeder thread
// finished, freed), sound output, keyboard (released), display (every sprite freed, the desktop's
// own mode back, pointer visible, window gone), fonts and the window machinery, memory blocks.
// Whatever never started is skipped, so it is correct after a start-up that failed part way and
// when called twice.
void CloseMediaRuntime();

struct DesktopMode {
    int64_t width;
    int64_t height;
    int64_t depth;  // bits stored per pixel: 32 for the usual 8-bit-per-channel desktop, 16, or 0
};

// The mode display `index` had when StartMediaRuntime recorded it; index 0 is the primary display,
// the others follow in the system's order. An index with no recorded display (negative ones
// included), or a runtime not started, gives {0, 0, 0}.
DesktopMode QueryDesktopMode(int64_t index);

// ---------------------------------------------------------------------------------------------
// The start chain

// Opens the system's default sound output (44,100 Hz, 16-bit, stereo) and keeps it, silent, for
// the music. Gives 0 when there is no such device or it cannot be opened; nothing is printed.
int64_t StartSoundOutput();

// Makes the sprite renderer ready. Gives 0 when no accelerated renderer is available or the
// primary display has no 16- or 32-bit mode.
int64_t StartSpriteEngine();

// Prepares the keyboard to be read as 256 key states. It does not claim it yet: the first
// SampleKeyboard does, for the display's window. Gives 0 when the keyboard cannot be read.
int64_t StartKeyboardInput();

// Opens the full-screen display: the whole primary screen at width × height and `depth` bits per
// pixel (16 or 32; anything else fails), a borderless window at the screen's top left titled
// `title`, the pointer hidden, the back buffer cleared to black, the display marked active.
// Sprites drawn scaled or turned are sampled nearest-pixel, without multisampling. With
// waitForVerticalBlank nonzero each present waits for the display's refresh, so at most one frame
// is shown per refresh. Gives nonzero when open; 0, with no display open and the pointer visible,
// when the mode is refused, a size is not positive, the sprite engine was not started, or a
// display is already open.
int64_t OpenFullScreen(int64_t width, int64_t height, int64_t depth, std::u16string_view title,
                       int64_t waitForVerticalBlank);

// ---------------------------------------------------------------------------------------------
// Frames

// Fills the whole back buffer with a Colour32 (red in bits 0-7, green 8-15, blue 16-23; the alpha
// byte has no effect). Does nothing when no display is open.
void ClearFrame(int64_t colour);

// Delivers the waiting window messages (activation marks the display active, deactivation clears
// the mark, close requests are ignored), then, if the display is active, shows the finished frame:
// a device found broken, lost for more than 32 ms, or failing to restore clears the active mark
// and gives 0; a device that needs restoring is restored with every sprite's picture. While the
// display is inactive it returns at once without showing or waiting, and what was drawn is
// dropped. Gives nonzero otherwise, and 0 when no display is open.
int64_t PresentFrame();

// ---------------------------------------------------------------------------------------------
// Keyboard

// Takes a snapshot of the 256 key states. Claims the keyboard first when it is not claimed
// (non-exclusively, only while the display's window is in the foreground). Gives nonzero when the
// keys were read; 0 when the keyboard was not started or the window is not in the foreground,
// and then the keyboard counts as not claimed and every key reads as up until a snapshot succeeds.
int64_t SampleKeyboard();

// Nonzero when the key with this set-1 scan code (1 is Escape) was down at the last successful
// snapshot; 0 otherwise, for codes outside 0-255, and when the last snapshot failed. A key pressed
// and released between two snapshots is not seen.
int64_t IsKeyDown(int64_t keyCode);

}  // namespace media
