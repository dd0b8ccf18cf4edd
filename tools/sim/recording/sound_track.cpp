#include "tools/sim/recording/sound_track.h"

#include <algorithm>

#include "media/constants.h"

namespace tools::sim::recording {

int64_t SoundTrack::lengthOf(int64_t pictures) const { return pictures * media::kSoundRate / framesPerSecond_; }

SoundPiece SoundTrack::upTo(int64_t wanted, int64_t played, bool padded) {
    if (start_ < 0) start_ = played;
    const int64_t heard = std::clamp(played - start_, given_, std::max(given_, wanted));
    SoundPiece piece{start_ + given_, start_ + heard, 0};
    given_ = heard;
    if (padded && wanted > given_) {
        piece.silence = wanted - given_;
        given_ = wanted;
    }
    return piece;
}

SoundPiece SoundTrack::atPicture(int64_t shown, int64_t played) { return upTo(lengthOf(shown), played, false); }

SoundPiece SoundTrack::atEnd(int64_t shown, int64_t played) { return upTo(lengthOf(shown), played, true); }

}  // namespace tools::sim::recording
