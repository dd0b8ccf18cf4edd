#include "media/music/loader_probe.h"

#include <climits>
#include <memory>

// The player's class, whose members its tests are, and the types it is written in (needed first).
// They define macros of their own, so they stay in this file alone.
#include <libmodplug/stdafx.h>

#include <libmodplug/sndfile.h>

namespace media::music {

std::string_view fileReadingLoaderFor(const uint8_t* bytes, size_t count) {
    if (bytes == nullptr || count == 0 || count > UINT_MAX) return {};
    const auto player = std::make_unique<CSoundFile>();
    const auto length = DWORD(count);
    if (player->TestABC(bytes, length)) return "an ABC tune";
    if (player->TestMID(bytes, length)) return "a Standard MIDI file";
    if (player->TestPAT(bytes, length)) return "a Gravis patch";
    return {};
}

}  // namespace media::music
