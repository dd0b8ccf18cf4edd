#include "media/platform/sdl/batches.h"

#include <algorithm>

#include "media/platform/sdl/geometry.h"

namespace media::sdl {

void CopyBatches::resize(int screenWidth, int screenHeight) {
    width_ = std::max(screenWidth, 1);
    height_ = std::max(screenHeight, 1);
    columns_ = (width_ - 1) / kTile + 1;
    const int rows = (height_ - 1) / kTile + 1;
    tiles_.assign(static_cast<size_t>(columns_) * static_cast<size_t>(rows), 0);
}

void CopyBatches::add(SDL_Renderer* renderer, SDL_Texture* texture, const raster::Placement& where, double degrees,
                      Uint8 alpha, int screenWidth, int screenHeight) {
    if (screenWidth != width_ || screenHeight != height_) {
        flush(renderer);
        resize(screenWidth, screenHeight);
    }
    Copy& copy = copies_.emplace_back();
    copy.texture = texture;
    turnedCopyCorners(where, degrees, copy.corners);
    copy.alpha = alpha;
}

bool CopyBatches::holds(const SDL_Texture* texture) const {
    return std::any_of(copies_.begin(), copies_.end(), [texture](const Copy& copy) { return copy.texture == texture; });
}

void CopyBatches::group() {
    std::fill(tiles_.begin(), tiles_.end(), 0);
    groups_.clear();
    copyGroups_.resize(copies_.size());
    latest_.clear();
    const auto tileOf = [](float at, int size) {
        return static_cast<int>(std::clamp(at, 0.0f, static_cast<float>(size - 1))) / kTile;
    };
    for (size_t index = 0; index < copies_.size(); ++index) {
        const Copy& copy = copies_[index];
        // The tiles the copy's bounds cross, a pixel wider each way than any pixel centre it covers.
        const float* c = copy.corners;
        const float left = std::min(std::min(c[0], c[2]), std::min(c[4], c[6]));
        const float right = std::max(std::max(c[0], c[2]), std::max(c[4], c[6]));
        const float top = std::min(std::min(c[1], c[3]), std::min(c[5], c[7]));
        const float bottom = std::max(std::max(c[1], c[3]), std::max(c[5], c[7]));
        const int column0 = tileOf(left - 1, width_), column1 = tileOf(right + 1, width_);
        const int row0 = tileOf(top - 1, height_), row1 = tileOf(bottom + 1, height_);
        // A copy crossing at most two tiles each way crosses exactly the four at its bounds'
        // corners (some of them the same): no loop for those, which are nearly all of them.
        const bool small = column1 - column0 <= 1 && row1 - row0 <= 1;
        uint32_t& topLeft = tiles_[static_cast<size_t>(row0 * columns_ + column0)];
        uint32_t& topRight = tiles_[static_cast<size_t>(row0 * columns_ + column1)];
        uint32_t& bottomLeft = tiles_[static_cast<size_t>(row1 * columns_ + column0)];
        uint32_t& bottomRight = tiles_[static_cast<size_t>(row1 * columns_ + column1)];
        uint32_t earliest = 0;
        if (small) {
            earliest = std::max(std::max(topLeft, topRight), std::max(bottomLeft, bottomRight));
        } else {
            for (int row = row0; row <= row1; ++row)
                for (int column = column0; column <= column1; ++column)
                    earliest = std::max(earliest, tiles_[static_cast<size_t>(row * columns_ + column)]);
        }
        auto found = std::find_if(latest_.begin(), latest_.end(),
                                  [&copy](const Latest& entry) { return entry.texture == copy.texture; });
        if (found == latest_.end()) found = latest_.insert(latest_.end(), {copy.texture, 0});
        // Only the latest group of a texture can be joined, and only if nothing the copy may
        // overlap was kept after it.
        if (found->group == 0 || found->group < earliest) {
            groups_.push_back({copy.texture, 0, 0, 0});
            found->group = static_cast<uint32_t>(groups_.size());
        }
        ++groups_[found->group - 1].count;
        copyGroups_[index] = found->group - 1;
        if (small) {
            topLeft = topRight = bottomLeft = bottomRight = found->group;
        } else {
            for (int row = row0; row <= row1; ++row)
                for (int column = column0; column <= column1; ++column)
                    tiles_[static_cast<size_t>(row * columns_ + column)] = found->group;
        }
    }
}

void CopyBatches::flush(SDL_Renderer* renderer) {
    if (copies_.empty()) return;
    group();
    uint32_t first = 0;
    uint32_t most = 0;
    for (Group& g : groups_) {
        g.first = g.next = first;
        first += g.count;
        most = std::max(most, g.count);
    }
    // Each copy's corners and colours into its group's place, in the order kept.
    positions_.resize(8 * copies_.size());
    colours_.resize(4 * copies_.size());
    for (size_t index = 0; index < copies_.size(); ++index) {
        const Copy& copy = copies_[index];
        const size_t at = groups_[copyGroups_[index]].next++;
        std::copy(copy.corners, copy.corners + 8, positions_.begin() + static_cast<ptrdiff_t>(8 * at));
        std::fill_n(colours_.begin() + static_cast<ptrdiff_t>(4 * at), 4, SDL_Color{255, 255, 255, copy.alpha});
    }
    // SDL's texture coordinates at the four corners: 0 and 1 at the edges.
    static constexpr float kCorners[8] = {0, 0, 1, 0, 1, 1, 0, 1};
    while (textureCoordinates_.size() < 8 * static_cast<size_t>(most)) {
        const int corner0 = static_cast<int>(textureCoordinates_.size() / 2);
        textureCoordinates_.insert(textureCoordinates_.end(), kCorners, kCorners + 8);
        for (const int corner : kTurnedCopyOrder) indices_.push_back(corner0 + corner);
    }
    for (const Group& g : groups_) {
        const auto corners = static_cast<int>(4 * g.count);
        SDL_RenderGeometryRaw(renderer, g.texture, positions_.data() + 8 * size_t{g.first}, 2 * sizeof(float),
                              colours_.data() + 4 * size_t{g.first}, sizeof(SDL_Color), textureCoordinates_.data(),
                              2 * sizeof(float), corners, indices_.data(), 6 * static_cast<int>(g.count), sizeof(int));
    }
    drop();
}

}  // namespace media::sdl
