// The figures the runtime, its platforms, the greeting, the tools and the tests share, each stated
// here once: the sound format the music is rendered and played in, and the show's limits. The
// pure subsystems see this header too.
#pragma once

#include <cstddef>
#include <cstdint>

namespace media {

// ---------------------------------------------------------------------------------------------
// The sound format: 44,100 frames a second, each a stereo pair of signed 16-bit samples in the
// machine's byte order, left first.

inline constexpr int64_t kSoundRate = 44'100;
inline constexpr int64_t kSoundChannels = 2;
inline constexpr int64_t kSoundSampleBits = 16;
inline constexpr size_t kSoundFrameBytes = kSoundChannels * kSoundSampleBits / 8;

// The music's output ring: 204,800 bytes, 51,200 frames, about 1.16 s, played in a loop; the
// player renders one half of it at a time, 25,600 frames (about 0.58 s).
inline constexpr size_t kMusicRingBytes = 204'800;
inline constexpr size_t kMusicRingHalfBytes = kMusicRingBytes / 2;
static_assert(kMusicRingHalfBytes % kSoundFrameBytes == 0, "each half holds whole frames");

// ---------------------------------------------------------------------------------------------
// The show's limits

// Largest side of a sprite, and so of a picture decoded into one and of a display drawn with
// them: the largest texture the GPU path can hold.
inline constexpr int64_t kMaxSpriteSide = 16384;

// The passes of a whole show: it ends after this many, or sooner once Escape is held. A pass
// presents one frame unless the window is in the background, so at the refresh rate the show is
// made for it lasts 32 seconds, and its music is written and checked for that long.
inline constexpr int64_t kShowFrames = 1920;
inline constexpr int64_t kShowRefreshHz = 60;

}  // namespace media
