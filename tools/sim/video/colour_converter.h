// Shown frames to the encoders' colours: 4:2:0 Y'CbCr with BT.709 coefficients in the studio
// range (16-235), the form every phone and browser plays, through libswscale.
#pragma once

#include <cstdint>
#include <memory>

struct AVFrame;
struct SwsContext;

namespace sim::video {

class ColourConverter {
public:
    // For frames of width × height; `threads` slices each frame between that many threads.
    ColourConverter(int64_t width, int64_t height, int threads);
    ~ColourConverter();

    // False when libswscale cannot convert frames of this size.
    bool ready() const { return context_ != nullptr; }

    // Copies `pixels` (red in bits 0-7, green 8-15, blue 16-23; rows top first, no gaps) into
    // `shown`, giving it a buffer of the converter's size when it has none or shares it. False
    // when memory runs out.
    bool take(const uint32_t* pixels, AVFrame* shown) const;
    // Converts a frame filled by take() into `frame`, giving it 4:2:0 planes of the converter's
    // size when it has none or shares them. False when libswscale fails or memory runs out.
    bool convert(const AVFrame* shown, AVFrame* frame);

    ColourConverter(const ColourConverter&) = delete;
    ColourConverter& operator=(const ColourConverter&) = delete;

private:
    int64_t width_;
    int64_t height_;
    SwsContext* context_ = nullptr;
};

}  // namespace sim::video
