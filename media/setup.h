// Choosing the platform the media runtime runs on, and what it is given, before it starts.
// For the executables' main() and the tests; the greeting itself includes only media.h.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace media {

class Platform;
struct SpriteData;
enum class Diagnostic : int64_t;  // media/media.h

// Makes `platform` the one the next StartMediaRuntime runs on; the runtime keeps it until another
// one is installed. Call while the runtime is closed.
void InstallPlatform(std::unique_ptr<Platform> platform);

// Makes `strings` the data area: the ordered list of zero-terminated UTF-16 strings that
// SetDataCursor and ReadDataText walk. The strings must outlive the runtime.
void InstallDataArea(std::span<const char16_t* const> strings);

// Writes one line per call the greeting makes into the runtime to `out` (docs/trace.md); nullptr
// turns the trace off. The runtime does not close `out`.
void SetTraceOutput(std::FILE* out);

// Copies `size` bytes from `bytes` into block memory at `address`, for a program that fills a
// block in bulk (a tool loading a file), where PutByte would take a call a byte. Like every block
// operation it writes only wholly inside one live block: a negative size, a range not wholly
// inside one block (the runtime closed included), or no `bytes` for a size above 0 gives false
// with nothing written. `bytes` may lie in a block too, even overlapping the range. Not traced:
// the greeting does not call it.
bool PutBytes(int64_t address, const void* bytes, int64_t size);

// Diagnostics: why a call gave 0, for a person reading a log. Off by default, so the greeting
// stays silent; a program that wants the reasons installs a sink, which is then given one line
// (without its newline) for each failed start-up call (StartSoundOutput, StartSpriteEngine,
// StartKeyboardInput, OpenFullScreen), each refused picture (SpriteFromMemory) or module
// (MusicFromMemory), each font not made (OpenFont), and once when the sound output goes away
// during the show (found by PresentFrame), on the thread that made the call, such as
//     StartSoundOutput gave 0: no sound output device opened: ALSA: Couldn't open audio device
//     SpriteFromMemory gave 0: JPEG 2000: 1 component; 3 or 4 needed
//     the sound output went away during the show, which goes on without its music
// The reason comes from the runtime's own checks, the platform's device (with the system's own message
// where there is one) or the decoder. Beside each line the sink is given its Diagnostic id
// (media/media.h), for a program to tell them apart. nullptr turns the diagnostics off again.
using DiagnosticSink = std::function<void(Diagnostic id, std::string_view line)>;
void SetDiagnosticSink(DiagnosticSink sink);

// Whether every character of the UTF-8 text can be drawn by DrawShapedTextAt in a font of the
// face family `family`: "" when each one has a face, the family's own or one fontconfig's
// fallback finds for it (white space, joiners, non-joiners and the other invisible format
// characters need none); otherwise one line naming the first that has none, such as
//     no installed font has the character U+0E01
// or saying the text is not UTF-8, translated (media/translation/translation.h). For main(), to
// refuse a text before the show starts: it works whether or not the runtime is started (with
// fonts of its own when it is not, read from fontconfig's configuration at this moment). Not
// traced: the greeting does not call it.
std::string UncoveredCharacter(std::string_view utf8, std::string_view family);

// The numbers that hold a sprite, in ascending order, and a sprite's pixels and drawing state
// (nullptr for a number that holds none): for the runner's sprite dumps and the tests.
std::vector<int64_t> SpriteNumbers();
const SpriteData* InspectSprite(int64_t number);

}  // namespace media
