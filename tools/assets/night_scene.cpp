#include "tools/assets/night_scene.h"

#include <cmath>
#include <numbers>

#include "tools/assets/painting.h"

namespace tools::assets {
namespace {

// Deterministic numbers in 0..1 (a 64-bit linear congruential generator's top bits).
class Random {
public:
    explicit Random(uint64_t seed) : state_(seed) {}
    double next() {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return double(state_ >> 11) / 9007199254740992.0;
    }
    double between(double lo, double hi) { return lo + (hi - lo) * next(); }

private:
    uint64_t state_;
};

constexpr Point kMoon{640, 108};
constexpr double kMoonRadius = 40;

const Colour kSkyTop{9, 14, 44};
const Colour kSkyHorizon{58, 74, 138};
const Colour kMoonLight{255, 246, 214};
const Colour kWarmLight{255, 196, 92};
const Colour kSnowLit{214, 224, 246};
const Colour kSnowShade{92, 110, 168};
const Colour kBandDark{18, 24, 56};

// Eases from 0 to 1 with a flat slope at both ends, so blends start and stop without a visible
// edge; input outside 0..1 is clamped. For example, 0.25 gives 0.0625 * 2.5 = 0.156.
double smooth(double t) {
    t = std::clamp(t, 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// Heights of the ridges, as functions of x.
double farRidge(double x) { return 372 - 34 * std::sin(x / 130 + 0.6) - 16 * std::sin(x / 47 + 2.0); }
// The two sine amplitudes bound each ridge: this one stays within 39 of 418, so in 379..457. The
// fill boxes of the hills and the near snow start just above such bounds, so larger amplitudes
// need a higher box top.
double midRidge(double x) { return 418 - 30 * std::sin(x / 170 + 2.4) - 9 * std::sin(x / 61); }
double nearGround(double x) { return 468 + 14 * std::sin(x / 210 + 1.1) + 5 * std::sin(x / 73 + 0.3); }

void paintSky(Painting& painting) {
    painting.apply([](double x, double y, Colour) {
        Colour c = mix(kSkyTop, kSkyHorizon, std::pow(std::clamp(y / 420, 0.0, 1.0), 1.6));
        // A faint violet haze above the hills.
        c = mix(c, Colour{92, 84, 150}, 0.25 * smooth((y - 250) / 170));
        // A wide halo around the moon.
        const double d = std::hypot(x - kMoon.x, y - kMoon.y);
        c = mix(c, Colour{120, 130, 180}, 0.35 * std::exp(-d / 150));
        return c;
    });
}

void paintStars(Painting& painting) {
    Random random(20261224);
    for (int i = 0; i < 230; ++i) {
        const double x = random.between(0, kPictureWidth);
        const double y = random.between(0, 400);
        const double size = random.next();
        const double tint = random.next();
        if (std::hypot(x - kMoon.x, y - kMoon.y) < kMoonRadius + 30 || y > farRidge(x) - 4) continue;
        const double fade = 1.0 - smooth((y - 200) / 200) * 0.6;  // dimmer near the hazy horizon
        const Colour colour = tint < 0.2   ? Colour{255, 230, 190}
                              : tint < 0.4 ? Colour{200, 215, 255}
                                           : Colour{240, 244, 255};
        painting.glow(x, y, 0.7 + 0.9 * size * size, colour, (0.45 + 0.6 * size) * fade);
    }
    // A few bright stars with long rays.
    const Point bright[] = {{96, 62}, {262, 138}, {428, 48}, {520, 196}, {742, 238}, {178, 250}, {350, 300}};
    for (const Point& p : bright) {
        painting.glow(p.x, p.y, 1.6, {255, 255, 255}, 1.0);
        painting.glow(p.x, p.y, 5, {170, 190, 255}, 0.18);
        painting.glow(p.x, p.y, 0.8, {220, 230, 255}, 0.5, 9.0);
    }
}

void paintMoon(Painting& painting) {
    painting.glow(kMoon.x, kMoon.y, 70, {120, 120, 110}, 0.35);
    painting.fillCircle(kMoon.x, kMoon.y, kMoonRadius, kMoonLight);
    // Soft grey seas on its face.
    const Point seas[] = {{-12, -10}, {10, 6}, {-4, 16}, {16, -16}, {-20, 8}};
    const double sizes[] = {13, 10, 7, 6, 5};
    for (int i = 0; i < 5; ++i) {
        painting.fillCircle(kMoon.x + seas[i].x, kMoon.y + seas[i].y, sizes[i], {214, 206, 186}, 0.55);
    }
}

// A pine silhouette: tiers of triangles over a short trunk, its base centred at (x, base).
void paintPine(Painting& painting, double x, double base, double height, Colour body, Colour snow) {
    const double width = height * 0.55;
    painting.fillPolygon({{x - width * 0.06, base},
                          {x + width * 0.06, base},
                          {x + width * 0.06, base - height * 0.15},
                          {x - width * 0.06, base - height * 0.15}},
                         scale(body, 0.7));
    for (int tier = 0; tier < 3; ++tier) {
        const double bottom = base - height * (0.12 + 0.26 * tier);
        const double top = bottom - height * 0.48;
        const double half = width * (0.5 - 0.12 * tier);
        painting.fillPolygon({{x - half, bottom}, {x + half, bottom}, {x, top}}, body);
        painting.fillPolygon({{x - half * 0.9, bottom - 1}, {x, bottom - height * 0.1}, {x - half * 0.35, bottom - 1}},
                             snow, 0.7);
    }
}

void paintHills(Painting& painting) {
    painting.fillRegion(
        0, 300, kPictureWidth, kPictureHeight, [](double x, double y) { return y >= farRidge(x); },
        [](double x, double y) {
            return mix(Colour{120, 136, 190}, Colour{52, 64, 116}, smooth((y - farRidge(x)) / 60));
        });
    Random random(7);
    for (int i = 0; i < 26; ++i) {
        const double x = random.between(0, kPictureWidth);
        const double h = random.between(14, 26);
        paintPine(painting, x, farRidge(x) + random.between(6, 16), h, {34, 52, 88}, {110, 126, 180});
    }
    painting.fillRegion(
        0, 360, kPictureWidth, kPictureHeight, [](double x, double y) { return y >= midRidge(x); },
        [](double x, double y) {
            const double lit = 1.0 - smooth((y - midRidge(x)) / 70);
            return mix(kSnowShade, Colour{176, 190, 232}, lit * (0.6 + 0.4 * smooth(x / kPictureWidth)));
        });
    for (int i = 0; i < 12; ++i) {
        const double x = random.between(330, 780);
        const double h = random.between(26, 40);
        paintPine(painting, x, midRidge(x) + random.between(10, 24), h, {22, 48, 62}, {170, 186, 226});
    }
}

void paintWindow(Painting& painting, double x, double y, double w, double h) {
    painting.glow(x + w / 2, y + h / 2, w * 1.3, {255, 160, 60}, 0.35);
    painting.fillPolygon({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, kWarmLight);
    painting.fillPolygon({{x + w / 2 - 1, y}, {x + w / 2 + 1, y}, {x + w / 2 + 1, y + h}, {x + w / 2 - 1, y + h}},
                         {90, 44, 30});
    painting.fillPolygon({{x, y + h / 2 - 1}, {x + w, y + h / 2 - 1}, {x + w, y + h / 2 + 1}, {x, y + h / 2 + 1}},
                         {90, 44, 30});
}

void paintCottage(Painting& painting, double left, double base, double width, double wallHeight) {
    const double right = left + width;
    const double eaves = base - wallHeight;
    const double ridge = eaves - width * 0.42;
    // Chimney behind the roof, with a curl of smoke.
    const double cx = left + width * 0.72;
    painting.fillPolygon({{cx, ridge + 10}, {cx + 16, ridge + 10}, {cx + 16, ridge - 16}, {cx, ridge - 16}},
                         {96, 50, 44});
    painting.fillPolygon({{cx - 2, ridge - 16}, {cx + 18, ridge - 16}, {cx + 18, ridge - 21}, {cx - 2, ridge - 21}},
                         kSnowLit);
    for (int i = 0; i < 7; ++i) {
        const double t = i / 6.0;
        painting.glow(cx + 8 + 18 * t + 6 * std::sin(t * 5), ridge - 30 - 46 * t, 6 + 8 * t, {150, 160, 200},
                      0.16 * (1 - t * 0.7));
    }
    // Log walls, darker at the bottom.
    painting.fillRegion(
        left, eaves, right, base, [](double, double) { return true; },
        [eaves, wallHeight](double, double y) {
            const double t = (y - eaves) / wallHeight;
            const bool seam = std::fmod(y - eaves, 9.0) < 1.3;
            return scale(mix(Colour{128, 58, 42}, Colour{80, 36, 30}, t), seam ? 0.75 : 1.0);
        });
    // Roof, thick with snow.
    painting.fillPolygon({{left - 14, eaves + 2}, {right + 14, eaves + 2}, {left + width / 2, ridge - 4}},
                         {70, 40, 40});
    painting.fillPolygon({{left - 16, eaves - 3}, {right + 16, eaves - 3}, {left + width / 2, ridge - 8}}, kSnowLit);
    painting.fillRegion(
        left - 16, eaves - 8, right + 16, eaves + 3,
        [left, right, eaves](double x, double y) {
            // Scalloped snow along the eaves.
            return x > left - 16 && x < right + 16 && y < eaves - 3 + 4 * std::fabs(std::sin((x - left) / 7));
        },
        kSnowLit);
    painting.fillPolygon({{left + width / 2, ridge - 8}, {right + 16, eaves - 3}, {right + 6, eaves - 3}},
                         {170, 182, 222}, 0.7);
    paintWindow(painting, left + width * 0.12, eaves + wallHeight * 0.25, width * 0.22, wallHeight * 0.4);
    paintWindow(painting, left + width * 0.66, eaves + wallHeight * 0.25, width * 0.22, wallHeight * 0.4);
    // The door, with warm light at its edge.
    const double dl = left + width * 0.42;
    const double dr = left + width * 0.58;
    painting.fillPolygon({{dl, base}, {dr, base}, {dr, eaves + wallHeight * 0.3}, {dl, eaves + wallHeight * 0.3}},
                         {62, 30, 24});
    painting.fillCircle(dr - 4, base - wallHeight * 0.32, 1.6, {240, 200, 110});
    // A wreath on the door.
    painting.fillCircle((dl + dr) / 2, eaves + wallHeight * 0.45, 6, {30, 110, 50});
    painting.fillCircle((dl + dr) / 2, eaves + wallHeight * 0.45, 3, {62, 30, 24});
    painting.fillCircle((dl + dr) / 2, eaves + wallHeight * 0.45 + 5, 1.8, {220, 40, 40});
}

void paintNearSnow(Painting& painting) {
    painting.fillRegion(
        0, 440, kPictureWidth, kPictureHeight, [](double x, double y) { return y >= nearGround(x); },
        [](double x, double y) {
            const double depth = smooth((y - nearGround(x)) / 60);
            Colour c = mix(kSnowLit, Colour{120, 138, 196}, depth);
            // Into the calm dark band where the captions stand.
            return mix(c, kBandDark, smooth((y - 494) / 36));
        });
    // Path of warm light on the snow in front of the cottage windows.
    painting.glow(150, 492, 26, {120, 80, 30}, 0.22, 2.2);
}

// Five-pointed star centred at (x, y).
std::vector<Point> starShape(double x, double y, double outer, double inner) {
    std::vector<Point> points;
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 ? inner : outer;
        // Corners lie 36 degrees apart, starting straight up because -pi/2 points to smaller y;
        // even ones use the outer radius, odd ones the inner.
        const double a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        points.push_back({x + r * std::cos(a), y + r * std::sin(a)});
    }
    return points;
}

// A Christmas tree standing at (x, base): its four tiers of needles, bottom first, and the
// colours its lights and baubles take in turn.
struct ChristmasTree {
    struct Tier {
        double top, bottom, half;
    };
    static constexpr int kTiers = 4;

    ChristmasTree(double x, double base, double height) : x(x), base(base), top(base - height) {
        const double width = height * 0.62;
        for (int t = 0; t < kTiers; ++t) {
            const double bottom = base - 20 - (height - 40) * t / kTiers * 0.92;
            const double tierTop = t == kTiers - 1 ? top : bottom - (height - 20) * 0.42;
            tiers[t] = {tierTop, bottom, width * (0.5 - 0.09 * t)};
        }
    }

    double x, base, top;
    Tier tiers[kTiers];
};

constexpr Colour kTreeLights[] = {{255, 70, 60}, {255, 210, 80}, {90, 160, 255}, {255, 120, 210}, {120, 240, 140}};

// The trunk, and each tier's needles (lit from the moon on the right, darker on the left, with a
// ragged hem) under snow on its upper edges.
void paintTreeBody(Painting& painting, const ChristmasTree& tree) {
    const double x = tree.x, base = tree.base;
    painting.fillPolygon({{x - 9, base + 2}, {x + 9, base + 2}, {x + 7, base - 28}, {x - 7, base - 28}}, {74, 42, 30});
    for (const ChristmasTree::Tier& s : tree.tiers) {
        auto inside = [s, x](double px, double py) {
            if (py < s.top || py > s.bottom + 6) return false;
            const double along = (py - s.top) / (s.bottom - s.top);
            const double hem = s.bottom + 4 * std::fabs(std::sin((px - x) / 9));
            return std::fabs(px - x) <= s.half * std::min(along, 1.0) && py <= hem;
        };
        painting.fillRegion(x - s.half, s.top, x + s.half, s.bottom + 7, inside, [s, x](double px, double py) {
            const double side = (px - x) / s.half;
            const double depth = (py - s.top) / (s.bottom - s.top);
            return mix(Colour{18, 64, 40}, Colour{46, 124, 70}, std::clamp(0.5 + 0.5 * side - 0.2 * depth, 0.0, 1.0));
        });
        auto snow = [s, x](double px, double py) {
            const double along = (py - s.top) / (s.bottom - s.top);
            const double edge = s.half * along;
            const double d = std::fabs(px - x);
            return along > 0.05 && along <= 1.0 && d <= edge &&
                   d >= edge - 3.2 - 2.2 * std::sin(py / 5) * std::sin(py / 5);
        };
        painting.fillRegion(x - s.half, s.top, x + s.half, s.bottom, snow, kSnowLit, 0.9);
    }
}

// Garlands of lights sagging across each tier, on a gold wire.
void paintGarlands(Painting& painting, const ChristmasTree& tree) {
    const double x = tree.x;
    int bulb = 0;
    for (int t = 0; t < ChristmasTree::kTiers; ++t) {
        const ChristmasTree::Tier s = tree.tiers[t];
        const double y0 = s.top + (s.bottom - s.top) * 0.62;
        const double half = s.half * 0.62 - 4;
        const int count = 4 + 2 * (ChristmasTree::kTiers - t);
        for (int i = 0; i <= count; ++i) {
            const double u = double(i) / count;
            const double px = x - half + 2 * half * u;
            const double py = y0 + 10 * std::sin(u * std::numbers::pi) + 6 * u;
            if (i < count) {
                for (int k = 1; k < 4; ++k) {
                    const double v = u + k / (4.0 * count);
                    painting.fillCircle(x - half + 2 * half * v, y0 + 10 * std::sin(v * std::numbers::pi) + 6 * v, 0.9,
                                        {220, 190, 110}, 0.8);
                }
            }
            const Colour c = kTreeLights[bulb++ % 5];
            painting.glow(px, py, 6, c, 0.28);
            painting.fillCircle(px, py, 2.6, c);
            painting.fillCircle(px - 0.8, py - 0.8, 0.9, {255, 255, 240}, 0.8);
        }
    }
}

// Baubles hung between the garlands, three a tier.
void paintBaubles(Painting& painting, const ChristmasTree& tree) {
    Random random(1225);
    for (int t = 0; t < ChristmasTree::kTiers; ++t) {
        const ChristmasTree::Tier s = tree.tiers[t];
        for (int i = 0; i < 3; ++i) {
            const double along = random.between(0.8, 0.95);
            const double py = s.top + (s.bottom - s.top) * along;
            const double px = tree.x + (random.next() * 2 - 1) * s.half * along * 0.8;
            const Colour c = kTreeLights[(t + i * 2) % 5];
            painting.fillCircle(px, py, 4.2, scale(c, 0.8));
            painting.fillCircle(px - 1.3, py - 1.3, 1.4, {255, 255, 255}, 0.7);
        }
    }
}

// The star on top.
void paintTreeStar(Painting& painting, const ChristmasTree& tree) {
    painting.glow(tree.x, tree.top - 6, 22, {255, 200, 90}, 0.35);
    painting.fillPolygon(starShape(tree.x, tree.top - 6, 15, 6.5), {255, 214, 90});
    painting.fillPolygon(starShape(tree.x, tree.top - 6, 7, 3), {255, 244, 190});
}

// Presents under the tree, each tied with a ribbon and dusted with snow.
void paintPresents(Painting& painting, const ChristmasTree& tree) {
    const double x = tree.x, base = tree.base;
    const struct {
        double x, w, h;
        Colour box, ribbon;
    } presents[] = {{x - 58, 30, 22, {176, 36, 44}, {240, 210, 110}},
                    {x + 26, 34, 18, {40, 92, 170}, {230, 230, 240}},
                    {x - 22, 22, 14, {60, 140, 80}, {236, 80, 80}}};
    for (const auto& p : presents) {
        painting.fillPolygon(
            {{p.x, base + 4}, {p.x + p.w, base + 4}, {p.x + p.w, base + 4 - p.h}, {p.x, base + 4 - p.h}}, p.box);
        const double mid = p.x + p.w / 2;
        painting.fillPolygon(
            {{mid - 2, base + 4}, {mid + 2, base + 4}, {mid + 2, base + 4 - p.h}, {mid - 2, base + 4 - p.h}}, p.ribbon);
        painting.fillPolygon({{p.x, base + 4 - p.h / 2 - 2},
                              {p.x + p.w, base + 4 - p.h / 2 - 2},
                              {p.x + p.w, base + 4 - p.h / 2 + 2},
                              {p.x, base + 4 - p.h / 2 + 2}},
                             p.ribbon);
        painting.fillPolygon({{p.x - 1, base + 4 - p.h},
                              {p.x + p.w + 1, base + 4 - p.h},
                              {p.x + p.w + 1, base + 1 - p.h},
                              {p.x - 1, base + 1 - p.h}},
                             kSnowLit, 0.8);
    }
}

void paintChristmasTree(Painting& painting, double x, double base, double height) {
    const ChristmasTree tree(x, base, height);
    paintTreeBody(painting, tree);
    paintGarlands(painting, tree);
    paintBaubles(painting, tree);
    paintTreeStar(painting, tree);
    paintPresents(painting, tree);
}

// Darkens the corners a little, to hold the eye on the middle.
void paintVignette(Painting& painting) {
    painting.apply([](double x, double y, Colour c) {
        const double dx = (x - kPictureWidth / 2.0) / kPictureWidth;
        const double dy = (y - kPictureHeight / 2.0) / kPictureHeight;
        return mix(c, kBandDark, 0.5 * smooth((dx * dx + dy * dy - 0.1) / 0.4));
    });
}

}  // namespace

media::image::RgbImage paintNightScene() {
    Painting painting(kPictureWidth, kPictureHeight, kSkyTop);
    paintSky(painting);
    paintStars(painting);
    paintMoon(painting);
    paintHills(painting);
    paintCottage(painting, 92, 478, 150, 62);
    paintCottage(painting, 300, 446, 70, 30);
    paintPine(painting, 60, 486, 92, {20, 52, 44}, kSnowLit);
    paintPine(painting, 276, 480, 74, {20, 52, 44}, kSnowLit);
    paintNearSnow(painting);
    paintChristmasTree(painting, 568, 496, 300);
    paintVignette(painting);
    return painting.toImage(4);
}

}  // namespace tools::assets
