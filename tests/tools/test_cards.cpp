#include "tests/tools/test_cards.h"

#include <cmath>

#include "media/card/card.h"
#include "tests/image/j2k_encoder.h"

namespace tests::tools {

media::image::RgbImage cardPicture(int width, int height) {
    media::image::RgbImage picture{width, height, std::vector<uint8_t>(size_t(width) * size_t(height) * 3)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* rgb = &picture.rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
            rgb[0] = uint8_t(20 + 200 * x / width);
            rgb[1] = uint8_t(30 + 180 * y / height);
            rgb[2] = uint8_t(std::lround(128 + 90 * std::sin(x / 9.0) * std::cos(y / 13.0)));
        }
    }
    return picture;
}

std::vector<uint8_t> pictureCard(int width, int height) {
    media::card::Card card;
    if (width > 0 && height > 0) {
        const media::image::RgbImage picture = cardPicture(width, height);
        std::vector<image::J2kComponent> planes(3);
        for (int c = 0; c < 3; ++c) {
            planes[size_t(c)].samples.resize(size_t(width) * size_t(height));
            for (size_t i = 0; i < planes[size_t(c)].samples.size(); ++i)
                planes[size_t(c)].samples[i] = picture.rgb[3 * i + size_t(c)];
        }
        card.picture = image::encodeJ2k(width, height, planes);
        card.pictureWidth = width;
        card.pictureHeight = height;
    } else {
        card.captions = {"Frohe", "Weihnachten!"};
    }
    return media::card::writeCard(card);
}

}  // namespace tests::tools
