// Shown frames to the encoders' colours: 4:2:0 Y'CbCr with BT.709 coefficients in the studio
// range (16-235), the form every phone and browser plays. Each chroma sample is made from the
// mean of the four pixels it covers (at a last odd column or row, of the two there are), so the
// snow's edges keep their colour.
#pragma once

#include <cstdint>

struct AVBufferPool;
struct AVFrame;

namespace tools::sim::recording {

class ColourConverter {
public:
    // For frames of width × height.
    ColourConverter(int64_t width, int64_t height);
    // Planes still held by an encoder are freed when it lets them go.
    ~ColourConverter();

    // Converts `pixels` (red in bits 0-7, green 8-15, blue 16-23; rows top first, no gaps) into
    // `frame`, giving it 4:2:0 planes of the converter's size when it has none or an encoder
    // still holds them: planes an encoder let go are used again, rather than new memory the
    // system must clear. False when memory runs out.
    bool convert(const uint32_t* pixels, AVFrame* frame) const;

    ColourConverter(const ColourConverter&) = delete;
    ColourConverter& operator=(const ColourConverter&) = delete;

private:
    int64_t width_;
    int64_t height_;
    AVBufferPool* planes_;
};

}  // namespace tools::sim::recording
