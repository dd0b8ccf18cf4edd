// Which of the sound device's frames go with a video's pictures.
//
// The video shows one picture per refresh period, the first at the first present. The headless
// display presents on exact refresh instants counted from its opening, so the n-th picture's
// period is the n-th period after the first present: the track is what the device played from
// the first present on, without a cut, and n pictures take n × 44,100 / refresh sound frames
// (rounded down). That holds through a stretch in the background as well: the sound of the
// stretch is kept, and the frames presented right after it (the display catches up on its
// count) fill the stretch's periods. What the device did not play (after the sound closed) is
// silence; what it played after the last picture's period is left out.
#pragma once

#include <cstdint>

namespace tools::sim::recording {

// Device frames [from, to) to add to the track, then `silence` frames of nothing.
struct SoundPiece {
    int64_t from = 0;
    int64_t to = 0;
    int64_t silence = 0;
};

class SoundTrack {
public:
    explicit SoundTrack(int64_t framesPerSecond) : framesPerSecond_(framesPerSecond > 0 ? framesPerSecond : 60) {}

    // At the `shown`-th picture (1 for the first), when the device has played `played` frames
    // since it opened: the frames that join the track now. Never more than `shown` pictures
    // take, so a show that ends here loses nothing already given.
    SoundPiece atPicture(int64_t shown, int64_t played);
    // After the last picture, the `shown`-th: the rest of the track, which then lasts exactly as
    // long as the pictures.
    SoundPiece atEnd(int64_t shown, int64_t played);

    // Sound frames n pictures take.
    int64_t lengthOf(int64_t pictures) const;

private:
    SoundPiece upTo(int64_t wanted, int64_t played, bool padded);

    int64_t framesPerSecond_;
    int64_t start_ = -1;  // the device's frame at the first present
    int64_t given_ = 0;   // track frames given so far
};

}  // namespace tools::sim::recording
