// merry-xmas media runtime: the one header the greeting includes.
//
// Everything that touches the machine goes through these operations: the full-screen display and
// its frames, sprites and drawing into them, system fonts, the keyboard, memory blocks, the
// embedded data area, unpacking, the picture decoders and the music.
//
// Index: every operation in one line, in the order of the sections below
//
//   The runtime and its start chain (runtime/lifecycle.cpp)
//     void StartMediaRuntime()                                brings every facility up
//     void CloseMediaRuntime()                                closes whatever was started
//     DesktopMode QueryDesktopMode(index)                     a display's mode at start-up
//     int64_t StartSoundOutput()                              opens the default sound output
//     int64_t StartSpriteEngine()                             makes the sprite renderer ready
//     int64_t StartKeyboardInput()                            prepares the keyboard for snapshots
//     int64_t OpenFullScreen(w, h, depth, title, wait)        opens the full-screen display
//   Frames and the keyboard (runtime/frames.cpp)
//     void ClearFrame(colour)                                 fills the back buffer
//     void DrawSprite(sprite, x, y)                           draws a sprite opaquely
//     void DrawSpriteBlended(sprite, x, y[, intensity])       draws a sprite by its alpha
//     int64_t PresentFrame()                                  shows the finished frame
//     int64_t SampleKeyboard()                                snapshots the 256 key states
//     int64_t IsKeyDown(keyCode)                              a key's state at the snapshot
//   Sprites, drawing into them, and fonts (runtime/sprites.cpp)
//     Colour32 PackRGBA(red, green, blue, alpha)              a colour from its parts
//     int64_t MakeSprite(sprite, w, h, flags)                 a sprite of opaque black
//     void SetSpriteAngle(sprite, degrees, mode)              sets or turns its angle
//     int64_t ScaleSprite(sprite, w, h)                       resamples its picture to a size
//     void SetSpriteSize(sprite, w, h)                        the size it is drawn at
//     int64_t BeginSpriteDrawing(sprite)                      opens a drawing context on it
//     int64_t SetDrawMode(mode)                               DrawOverwrite or DrawBlend
//     void FillBox(x, y, w, h, colour)                        fills a box in the context
//     int64_t SelectFont(font)                                the context's font
//     int64_t DrawTextAt(x, y, text, front, back)             draws one line of text
//     int64_t DrawShapedTextAt(x, y, text, front, back)       draws one line shaped, any script
//     void EndDrawing()                                       closes the drawing context
//     int64_t OpenFont(font, faceName, points)                a system font, by name and size
//     void SetFontScale(scale)                                the scale later fonts are sized for
//     int64_t ShapedTextWidth(font, text)                     a shaped line's width
//     int64_t ShapedTextHeight(font, text)                    a shaped line's box height
//   Data, memory and loading (runtime/data.cpp)
//     int64_t SetDataCursor(label)                            places the data reader
//     std::u16string ReadDataText()                           reads the next string
//     int64_t AllocBlock(size)                                a memory block of zeros
//     void PutByte(address, value)                            stores a byte in a block
//     int64_t RandomUpTo(max)                                 a random number from 0 to max
//     int64_t UnpackBlock(src, srcSize, dst, dstSize, method) unpacks LZMA between blocks
//     int64_t SpriteFromMemory(sprite, address, count)        decodes a BMP or JPEG 2000 picture
//     int64_t MusicFromMemory(music, address, count)          loads a tracker module
//   Music (runtime/music.cpp)
//     int64_t StartMusic(music)                               starts a loaded module playing
//     int64_t MusicRow(music)                                 the row the player has reached
//
// What it depends on
//   - SDL2: the window and its full-screen mode, GPU drawing through SDL_Renderer, window events,
//     the keyboard state and the sound device (the desktop platform only).
//   - Xlib: the X resource database, for the desktop's font resolution (Xft.dpi), and the end of
//     the process when the display server goes away.
//   - fontconfig: faces matched by name, fallback faces for missing characters, the desktop's
//     smoothing settings. FreeType: glyphs rendered to coverage. HarfBuzz: shaped text, on the
//     same FreeType faces. FriBidi: the visual order of right-to-left and mixed text.
//   - OpenJPEG: JPEG 2000 codestreams in SpriteFromMemory (BMP is decoded here).
//   - liblzma: the LZMA method of UnpackBlock.
//   - libmodplug: the tracker module, rendered to 44,100 Hz 16-bit stereo PCM.
//   - The C++20 standard library: the music feeder's thread and the steady clock.
//
// Limits
//   - One display: full screen on the primary display, at the desktop's own depth (16 or 32 bits);
//     a size other than the desktop's needs a display mode of exactly that size.
//   - Sprites are 1 to 16384 pixels a side; pictures also at most 4096 × 4096 pixels in all.
//   - Memory blocks are at most 1 GiB each and live until the runtime closes.
//   - Every decoder takes bytes from anyone: what it accepts is bounded before anything is
//     allocated, it reads no file, and it refuses the rest with a reason (the diagnostic sink).
//     Beyond the sprite it makes (4 bytes a pixel, at most 64 MiB) and the caller's own bytes:
//     - BMP: the info headers, depths and compressions SpriteFromMemory lists; costs the RGB
//       picture (3 bytes a pixel, at most 48 MiB) and time in step with its pixels and bytes,
//       each run or move of run-length data one step however far past its row it reaches.
//     - JPEG 2000: a bare codestream of 3 or 4 components whose headers use only the marker
//       segments OpenJPEG reads by their lengths, and whose decoding cost, worked out from them
//       before OpenJPEG sees the bytes, is within 248 MiB: the memory OpenJPEG and the runtime
//       hold (its copy of the coded data included) and the work of setting up every tile,
//       precinct, code-block and packet (once for each progression change), in the same bytes.
//       Refused ones are refused in under 50 ms. The costliest accepted, 4096 × 4096 lossless
//       noise (55 MB) in 256 × 256 tiles, took 1.2 s on 15 cores (2.3 s with them busy), 6.7 s
//       on one, and 219 MB in all (input and sprite included); the same in one tile is past the
//       budget.
//     - Modules: MOD, XM, S3M, IT and MTM, each known by its signature before the player sees
//       the bytes; MIDI files, ABC tunes, patches and packed modules are refused, as the
//       player's loaders for them read files from the disk. Costs the player's copy of the
//       module and its samples, and rendering 0.58 s of sound a block.
//     - LZMA: at most the target's bytes and 64 MiB of decoder state, a hostile dictionary size
//       cut to the target's size.
//   - Text is drawn on one line; there is no layout or wrapping. DrawTextAt sets each character's
//     glyph after the last, unshaped; DrawShapedTextAt shapes texts of up to 4096 UTF-16 units.
//   - The keyboard is a snapshot of 256 set-1 scan codes: a key pressed and released between two
//     snapshots is not seen.
//   - One sound output, fed from a ring of 1.16 s; MusicRow moves in steps of about 0.58 s.
//
// Conventions
//   - Integer arguments and results are int64_t. An operation that can fail gives nonzero for
//     success and 0 for failure; it never crashes, hangs or touches memory it does not own on bad
//     arguments, it just fails (or, without a result, does nothing).
//   - Resources (sprites, fonts, music) are addressed by numbers the caller chooses.
//   - Every operation is for the main thread: the runtime's only thread of its own is the music
//     feeder, besides the threads on which SpriteFromMemory decodes a JPEG 2000 picture, all
//     ended before it returns.
//   - Which machine the runtime runs on (the SDL2 desktop or the headless one) is chosen before
//     StartMediaRuntime through media/setup.h; the greeting never sees it.
//
// A whole greeting, in calling order
//
//   // main(), through media/setup.h: the machine and the data area.
//   media::InstallPlatform(media::MakeSdlPlatform());
//   media::InstallDataArea(strings);
//
//   using namespace media;
//   StartMediaRuntime();                                        // 1. start
//   DesktopMode desktop = QueryDesktopMode(0);
//   if (StartSoundOutput() && StartSpriteEngine() &&            // 2. the chain: each call only
//       StartKeyboardInput() &&                                 //    when the one before worked
//       OpenFullScreen(desktop.width, desktop.height, desktop.depth, u"Merry Xmas", 1)) {
//       MakeSprite(1, 64, 64, OwnAlphaChannel);                 // 3. prepare: sprites drawn in
//       BeginSpriteDrawing(1);                                  //    contexts, fonts, pictures
//       FillBox(0, 0, 64, 64, PackRGBA(255, 0, 0, 128));        //    and the music, from memory
//       EndDrawing();
//       MusicFromMemory(0, block, moduleBytes);                 //    (block: from AllocBlock)
//       StartMusic(0);
//       for (int64_t frame = 0; frame < 1920; ++frame) {        // 4. the loop: keys, clear, draw,
//           SampleKeyboard();                                   //    show
//           ClearFrame(0);
//           DrawSpriteBlended(1, frame % desktop.width, 100, 255);
//           PresentFrame();
//           if (IsKeyDown(1)) break;                            //    Escape
//       }
//   }
//   CloseMediaRuntime();                                        // 5. close, whatever failed
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace media {

// =============================================================================================
// The runtime and its start chain
//
// In media/runtime/lifecycle.cpp.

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
    int64_t width = 0;
    int64_t height = 0;
    int64_t depth = 0;  // bits stored per pixel: 32 for the usual 8-bit-per-channel desktop, 16, or 0
    // How many real pixels the desktop gives one of its 96-dpi pixels: its logical font dpi / 96 on
    // X11 (Xft.dpi), the output's scale on Wayland, where width and height are then the output's
    // real pixels too (a whole number there: the SDL of Debian 12 knows no fractional scales).
    double scale = 1.0;
};

// The mode display `index` had when StartMediaRuntime recorded it; index 0 is the primary display,
// the others follow in the system's order. An index with no recorded display (negative ones
// included), or a runtime not started, gives {0, 0, 0} at scale 1.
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

// =============================================================================================
// Frames and the keyboard
//
// What the show does every pass: clear the frame, draw sprites into it, show it, read the keys.
// In media/runtime/frames.cpp.

// Fills the whole back buffer with a Colour32 (red in bits 0-7, green 8-15, blue 16-23; the alpha
// byte has no effect). Does nothing when no display is open.
void ClearFrame(int64_t colour);

// ---------------------------------------------------------------------------------------------
// Drawing sprites into the frame
//
// Placement for every draw: (x, y) is the top-left corner of the sprite's unturned drawn
// rectangle, w × h being its drawn size (SetSpriteSize, else its own size); unturned it covers
// columns x to x + w - 1 and rows y to y + h - 1. A turned sprite turns about the rectangle's
// centre (x + w/2, y + h/2), clockwise on screen for positive angles. Each frame pixel whose
// centre the turned rectangle covers takes the nearest sprite pixel, without filtering. Nothing is
// drawn when the sprite does not exist, no display is open, or the unturned rectangle does not
// overlap the display by at least one pixel (so a turned sprite whose corner alone reaches in is
// not drawn); otherwise the drawing is clipped to the display.

// Draws the sprite opaquely: its colours replace the frame's, its alpha is ignored.
void DrawSprite(int64_t sprite, int64_t x, int64_t y);

// Draws the sprite blended by its alpha times intensity/255: with a = (alpha/255) × (intensity/255),
// new colour = sprite × a + frame × (1 − a), rounded to nearest. The intensity scales opacity only,
// never the colour. Intensity outside 0-255 is clamped. The form without an intensity uses 255.
void DrawSpriteBlended(int64_t sprite, int64_t x, int64_t y, int64_t intensity);
void DrawSpriteBlended(int64_t sprite, int64_t x, int64_t y);

// ---------------------------------------------------------------------------------------------
// Showing the frame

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

// =============================================================================================
// Sprites, drawing into them, and fonts
//
// In media/runtime/sprites.cpp.

// ---------------------------------------------------------------------------------------------
// Colours

// A Colour32 in a 64-bit integer: red in bits 0-7, green 8-15, blue 16-23, alpha 24-31 (straight
// alpha, 0 transparent to 255 opaque), held as the 32-bit pattern sign-extended, so -1 is opaque
// white. Operations that take one use its low 32 bits only.
using Colour32 = int64_t;

// The Colour32 red + green × 256 + blue × 65536 + alpha × 16777216, sign-extended from 32 bits.
// The parts are combined without masking: each must be 0-255 for a meaningful colour.
Colour32 PackRGBA(int64_t red, int64_t green, int64_t blue, int64_t alpha);

// ---------------------------------------------------------------------------------------------
// Sprites

// MakeSprite flag: the sprite keeps its per-pixel alpha exactly as drawn; nothing is keyed out.
inline constexpr int64_t OwnAlphaChannel = 8;

// Makes sprite spriteNo: width × height pixels of red, green, blue and alpha, exactly that size,
// every pixel opaque black (0, 0, 0, 255), drawn at its own size and angle 0. A sprite already
// under that number is freed first. Every sprite keeps its own alpha channel (OwnAlphaChannel is
// the one flag the runtime knows; others are ignored). Gives nonzero when made; 0 for a size
// outside 1-16384 in either direction, without the memory for it, or before the runtime started,
// and then spriteNo holds no sprite.
int64_t MakeSprite(int64_t spriteNo, int64_t width, int64_t height, int64_t flags);

// Sets (mode 0) or adds to (any other mode) the sprite's angle, given in degrees and kept in
// radians (π × degrees / 180) as a 32-bit float; it applies to every later draw. A sprite number
// that holds no sprite is ignored.
void SetSpriteAngle(int64_t sprite, float degrees, int64_t mode);

// Replaces sprite `sprite`'s picture by the same picture resampled smoothly to width × height
// (bilinear when enlarging, a mean over each pixel's span when shrinking; raster/resample.h), which
// becomes its own size and the size it is drawn at; the angle stays. For a picture shown at the
// desktop's scale: every later draw copies it unscaled. Gives nonzero when done; 0, with the
// sprite as it was, for a number that holds no sprite, a size outside 1-16384 in either
// direction, without the memory for it, or while a drawing context is open on it.
int64_t ScaleSprite(int64_t sprite, int64_t width, int64_t height);

// Sets the size in pixels the sprite is drawn at from now on; -1 for either restores the sprite's
// own size in that direction. The whole picture is stretched or shrunk to it. Other negative sizes
// leave that direction as it was; 0 makes the sprite draw nothing. A sprite number that holds no
// sprite is ignored.
void SetSpriteSize(int64_t sprite, int64_t width, int64_t height);

// ---------------------------------------------------------------------------------------------
// Drawing into a sprite

// Opens a drawing context on sprite spriteNo's pixels: (0, 0) is its top-left pixel, x grows to the
// right, y downwards, everything is clipped to the sprite. The context starts in DrawOverwrite
// mode with the default font (fontconfig's default face at 16 pixels). Gives nonzero when open; 0
// when the sprite does not exist or a context is already open.
int64_t BeginSpriteDrawing(int64_t spriteNo);

// Drawing modes of SetDrawMode.
inline constexpr int64_t DrawOverwrite = 256;  // drawing replaces all four channels of a pixel
inline constexpr int64_t DrawBlend = 16;       // drawing lays the colour over the pixel by its alpha

// Chooses how later drawing in the open context writes pixels: DrawOverwrite or DrawBlend.
// Gives nonzero; 0, with the mode unchanged, for any other mode or when no context is open.
int64_t SetDrawMode(int64_t mode);

// Fills columns x to x + width - 1 and rows y to y + height - 1 of the open context, clipped to the
// sprite, with the Colour32 `colour` by the current mode. DrawOverwrite replaces each pixel with the
// colour. DrawBlend, for a colour of alpha a over a pixel of alpha d (integer arithmetic, quotients
// truncated): a = 0 leaves the pixel; d = 0 takes the colour with alpha a; otherwise each channel
// becomes (s·a·255 + p·(255 − a)·d) / (a·255 + (255 − a)·d) and the alpha (a·255 + (255 − a)·d) / 255.
// Does nothing without a context or for an empty box.
void FillBox(int64_t x, int64_t y, int64_t width, int64_t height, Colour32 colour);

// Makes font fontNo's font the one DrawTextAt uses in the open context. A fontNo that holds no
// font leaves the context's font as it is. Gives nonzero when the font was selected.
int64_t SelectFont(int64_t fontNo);

// Draws `text` on one line in the context's font with the top-left corner of its character cell at
// (x, y). The text box is the text's advance width (the sum of its glyphs' advances) across and the
// font's cell (ascent plus descent) down; only pixels inside the box and the sprite are touched.
// The text is rendered white on black, smoothed as the desktop's font settings say, and each pixel's
// coverage a = trunc((R + G + B) × frontAlpha / 765) lays the front colour over the pixel by the
// DrawBlend rule (a = 0 leaves it). A back colour with alpha above 0 first fills the text box by the
// current mode; alpha 0 changes nothing. Gives x plus the text's advance width; x for an empty text,
// without a context, or without a usable font.
int64_t DrawTextAt(int64_t x, int64_t y, std::u16string_view text, Colour32 frontColour, Colour32 backColour);

// Draws `text` on one line in the context's font like DrawTextAt (the same smoothing, coverage
// rule and back-colour rule), but shaped, for a line in any script: put in visual order by the
// bidirectional algorithm, its direction that of its first strong character (left to right when
// it has none), a right-to-left line laid right to left; each character from the font's face, or,
// when that lacks it, from the face fontconfig finds for it; each run of one face and script
// shaped, so that letters join, reorder and stack as their script writes them. The text box is
// ShapedTextWidth across and ShapedTextHeight down with its top-left corner at (x, y), the
// baseline at the tallest ascent of the faces the line uses; ink outside it is dropped. White
// space, joiners, non-joiners and the other invisible format characters need no glyph. Gives x
// plus the shaped width; x, with nothing drawn, for an empty text, a text over 4096 UTF-16 units,
// one with a character no installed face has (an unpaired surrogate included), without a context,
// or without a usable font.
int64_t DrawShapedTextAt(int64_t x, int64_t y, std::u16string_view text, Colour32 frontColour, Colour32 backColour);

// Closes the open drawing context: from now on the sprite is drawn with exactly the pixels the
// context left, alpha included. Does nothing when no context is open.
void EndDrawing();

// ---------------------------------------------------------------------------------------------
// Fonts

// Makes a system font from a face name and a size in points and keeps it under fontNo, destroying
// the font kept there before (pictures drawn with it are unaffected). The face is matched by name
// through fontconfig; a name no installed face bears gets the nearest face and does not fail.
// Characters the face lacks are drawn by a face that has them. The character (em) height is
// points × dpi / 72 pixels, rounded half away from zero, with the desktop's logical font dpi in
// real pixels (96 × its scale: 96 unless the desktop sets another), or the one SetFontScale set.
// Gives nonzero when made; 0 when no font could be made
// (a height under 1 pixel included), and then fontNo holds no font.
int64_t OpenFont(int64_t fontNo, std::u16string_view faceName, int64_t points);

// Makes every later OpenFont size its fonts for `scale` rather than for the desktop's own: at
// 96 × scale dpi, rounded to a whole dpi, for a show laid out at a smaller scale than the
// desktop's so that it fits the screen. A scale that is not above 0 (or not a number) goes back
// to the desktop's dpi. Fonts already made keep their size.
void SetFontScale(double scale);

// The width in pixels of `text` shaped in font fontNo's font on one line, as DrawShapedTextAt
// would draw it: the shaped glyphs' advances, rounded to whole pixels. 0 for an empty text, a
// fontNo that holds no font, and the texts DrawShapedTextAt does not draw.
int64_t ShapedTextWidth(int64_t fontNo, std::u16string_view text);

// The height in pixels of the box DrawShapedTextAt draws `text` in with font fontNo's font: the
// tallest ascent plus the deepest descent of the faces the shaped line uses (its fallback faces
// included, so that their ink fits). 0 for an empty text, a fontNo that holds no font, and the
// texts DrawShapedTextAt does not draw.
int64_t ShapedTextHeight(int64_t fontNo, std::u16string_view text);

// =============================================================================================
// Data, memory and loading
//
// In media/runtime/data.cpp.

// ---------------------------------------------------------------------------------------------
// The data area
//
// A read-only, ordered list of zero-terminated UTF-16 strings embedded in the program; a label is
// the index of the string a block begins with.

// Places the data reader on string `label`. Gives nonzero; 0, with the reader left where it was,
// for a label outside the data area (the index just past the last string is inside: it is the end).
int64_t SetDataCursor(int64_t label);

// The string at the data reader, without its terminator, and moves the reader onto the next string.
// At the end of the data area it gives an empty string and the reader stays put.
std::u16string ReadDataText();

// ---------------------------------------------------------------------------------------------
// Memory blocks
//
// Addresses are int64_t. Operations that take an address and a size use the bytes only when they
// lie wholly inside one live block; anything else fails (or, without a result, does nothing), so
// no call can reach memory the runtime did not hand out.

// Allocates a block of size bytes, every byte 0, and gives its address; 0 when size is 0 or less,
// above 1 GiB, or no memory is left. The block lives until the runtime closes.
int64_t AllocBlock(int64_t size);

// Stores the low 8 bits of value at address. An address outside every live block writes nothing.
void PutByte(int64_t address, int64_t value);

// ---------------------------------------------------------------------------------------------
// Random numbers

// A number drawn uniformly from 0 to max inclusive (xoshiro256**). The generator seeds itself on
// first use from the clock and the calling thread, so runs differ, unless the machine fixes a seed
// (the headless one does, so its runs repeat). Gives 0 for a max below 0.
int64_t RandomUpTo(int64_t max);

// ---------------------------------------------------------------------------------------------
// Unpacking and loading

// The LZMA method's id: the letters l, z, m, a as a big-endian four-character code.
inline constexpr int64_t LzmaMethod = 0x6C7A6D61;

// Unpacks the sourceSize bytes at source with method `method` into target, stopping once
// targetSize bytes came out, and gives the number of bytes written. LzmaMethod reads 5 bytes of
// coder properties ((pb × 5 + lp) × 9 + lc, then the dictionary size, little-endian) and the raw
// stream after them. Gives targetSize only when exactly that many bytes came out; 0 for an unknown
// method (target untouched), bad properties, a damaged or truncated stream, an end marker before
// targetSize, a sourceSize under 5, a negative size, or a range outside the live blocks (bytes
// already produced stay in target). Reads nothing past source + sourceSize, writes nothing past
// target + targetSize; a hostile dictionary size cannot take more memory than targetSize needs.
int64_t UnpackBlock(int64_t source, int64_t sourceSize, int64_t target, int64_t targetSize, int64_t method);

// Decodes the picture in the byteCount bytes at address and makes it sprite spriteNo (freeing the
// sprite there before). The pictures it takes, tried in this order:
//
//   BMP: "BM", an info header of 40, 52, 56, 64 (OS/2 2.x), 108 or 124 bytes (not the 12-byte core
//   header), rows stored bottom up.
//     bits  compression  pixels
//     1     none         bit 0 black, bit 1 white, whatever the colour table says
//     4     none         through the colour table, an index past it black
//     8     none         through the colour table, an index past it black
//     8     run-length   through the colour table; pixels past a row's width dropped, pixels not
//                        written black, the end-of-bitmap marker optional after the top row's end
//                        of line
//     16    none         5-5-5
//     16    bit fields   the 5-6-5 or 5-5-5 masks; 5-6-5 when a 40-byte header is followed by the
//                        pixels, without masks
//     24    none         B, G, R
//     32    none         B, G, R and an unused byte
//     32    bit fields   masks 00FF0000, 0000FF00, 000000FF (any alpha mask, ignored)
//     5- and 6-bit channels widen by repeating their top bits (31 -> 255).
//   JPEG 2000: the bare codestream (FF 4F FF 51), 3 or 4 components, R, G, B from the first three,
//     whose headers put the decoding cost within 248 MiB (see the limits above). Every picture
//     within the size limits with 64 x 64 code-blocks and up to 4,096 tiles is within it, unless
//     its coded data is large: one of 3 components in a single 4096 x 4096 tile is within it up
//     to about 50 MB of codestream.
//
// A picture in one row of tiles decodes on OpenJPEG's threads, one for each 256 x 256 pixels of a
// tile (tiles under twice that on the calling thread alone), up to the cores online and 16; one in
// several rows of tiles on as many decoders side by side, each taking a band of tile rows, as the
// cores, the rows, 16 and the budget allow. The pixels are the same on any number. The sprite has
// the picture's size and colours, row 0 the top row; pure black pixels get alpha 0, all others
// 255. The bytes are copied; they may change afterwards. Gives nonzero when made; 0 when neither
// format accepts the bytes, the picture is malformed, larger than 16384 in either direction or
// than 4096 x 4096 pixels in all, or the range is outside the live blocks, and then spriteNo holds
// no picture.
int64_t SpriteFromMemory(int64_t spriteNo, int64_t address, int64_t byteCount);

// Loads the tracker module in the byteCount bytes at address as music number `music`, at its first
// order entry, row 0, master volume 512, following the module's own backward jumps without limit,
// and makes its output ring (204,800 bytes of 44,100 Hz 16-bit stereo PCM). The player is offered
// MOD, XM, S3M, IT and MTM modules only, each known by its signature before it sees the bytes; a
// MIDI file, an ABC tune, a patch or a packed module is refused, as the player's loaders for those
// read files from the disk. It does not start playing. A music already under that number is
// stopped and freed first. Gives nonzero when loaded; 0 when the format is refused, the player
// reads no module in the bytes or the range is outside the live blocks, and then `music` holds no
// music.
int64_t MusicFromMemory(int64_t music, int64_t address, int64_t byteCount);

// =============================================================================================
// Music
//
// In media/runtime/music.cpp.

// Starts playing a loaded module through the sound output. A music already playing is stopped
// first and its feeder waited for. Playback starts at the player's current position (the first
// order entry, row 0, for a module just loaded): the first block of 25,600 frames is rendered into
// the first half of the ring, the feeder thread is started, and the ring plays in a loop from its
// start. The feeder wakes every 10 ms and, whenever the play position has moved into the half it
// waits for, renders the next block into the other half. Gives 1 when the feeder was started; 0 when
// it could not be (the ring then plays its first block over and over), when `music` holds no music,
// or when the sound output was not started.
int64_t StartMusic(int64_t music);

// The row within the current pattern that the player reached at the end of the last block it
// rendered (0 is a pattern's first row); 0 when `music` holds no music or is not playing. It changes
// only when a block is rendered, about every 0.58 s, one to two blocks ahead of what is heard. A
// module that has run out plays silence and keeps its last row.
int64_t MusicRow(int64_t music);

// =============================================================================================
// Diagnostics
//
// What the diagnostic sink (media/setup.h) is given beside each line for people: the id of what
// happened, stable across releases (an id keeps its number; a new one takes the next), so that a
// program or a test tells them apart without reading the text. The reason after "<call> gave 0: "
// says the details.
enum class Diagnostic : int64_t {
    RuntimeNotStarted = 1,           // any call: "the runtime is not started"
    SoundOutputNotOpened = 2,        // StartSoundOutput: the machine's reason
    SpriteEngineNotStarted = 3,      // StartSpriteEngine: the machine's reason
    KeyboardNotStarted = 4,          // StartKeyboardInput: the machine's reason
    DisplayWithoutSpriteEngine = 5,  // OpenFullScreen before StartSpriteEngine worked
    DisplayAlreadyOpen = 6,          // OpenFullScreen with a display open
    DisplaySizeNotPositive = 7,      // OpenFullScreen: "W x H is no size"
    DisplayDepthNotShown = 8,        // OpenFullScreen: a depth other than 16 or 32
    DisplayNotOpened = 9,            // OpenFullScreen: the machine's reason, such as a mode it lacks
    BytesOutsideBlocks = 10,         // SpriteFromMemory, MusicFromMemory: a range not inside one block
    PictureRefused = 11,             // SpriteFromMemory: the decoder's reason
    ModuleRefused = 12,              // MusicFromMemory: the format check's or the player's reason
    FontsNotStarted = 13,            // OpenFont: fontconfig or FreeType did not start
    FontUnderAPixel = 14,            // OpenFont: a character height under 1 pixel
    FontFaceNotOpened = 15,          // OpenFont: no face fontconfig matched for the name opens
    SoundOutputLost = 16,            // PresentFrame found the sound output gone; the show goes on
};

}  // namespace media
