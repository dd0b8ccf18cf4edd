// Reads a show's trace as it is written and keeps, for every pass, what the checks need.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace tests::show {

struct Draw {
    int64_t sprite = -1;
    int64_t x = 0;
    int64_t y = 0;
};

struct Pass {
    int64_t musicRow = -1;
    std::vector<Draw> captions;  // DrawSpriteBlended without an intensity
    int64_t drawsAfterCaption = 0;
    int64_t flakes = 0;        // DrawSpriteBlended with an intensity
    std::vector<Draw> opaque;  // DrawSprite
};

class PassLog {
public:
    // Feed one trace line.
    void line(std::string_view text);

    Pass firstFrame;  // what was drawn before the first pass
    std::vector<Pass> passes;
    int64_t presents = 0;

private:
    Pass& current() { return passes.empty() ? firstFrame : passes.back(); }
};

}  // namespace tests::show
