/*
 * Paints each level texture pixel by pixel from a closure of the texture coordinates, mostly built
 * from layered value noise, then writes it as TGA. paintColour and paintGrey sample every pixel
 * centre and store rows from the top, which is the layout writeTexture hands to the TGA writer.
 * textureAssets pairs each game file name with its painter. Between them the painters use all four
 * TgaKinds, so each storage form is written.
 */
#include "Textures.h"

#include "Geometry.h"
#include "Noise.h"

#include <TgaWrite.h>

#include <algorithm>
#include <cstdint>

namespace assetgen {

namespace {

struct Colour {
    double r, g, b;
};

// Blends componentwise: t = 0 gives a and t = 1 gives b.
Colour mix(Colour a, Colour b, double t) {
    return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t)};
}
// Scales brightness; channels pushed above 1 are left for byte to clamp.
Colour operator*(Colour c, double s) {
    return {c.r * s, c.g * s, c.b * s};
}

// Several octaves of noise over texture coordinates (0..1), starting at cellsX by cellsY cells; whole
// cells per octave, so that the result wraps both ways.
double fractal(double u, double v, int cellsX, int cellsY, int octaves, std::uint32_t seed) {
    // Each octave doubles the cell counts and halves the weight, and dividing by the weight total
    // keeps the result a weighted average in [0, 1]. For example, 3 octaves from 8 cells weight 8,
    // 16 and 32 cells by 0.5, 0.25 and 0.125, a total of 0.875.
    double sum = 0, weight = 0.5, total = 0;
    for (int o = 0; o < octaves; ++o) {
        // Passing the cell counts as the periods puts u = 0 and u = 1 on the same lattice point,
        // which is what lets the tile wrap; seed + o gives each octave its own lattice.
        sum += weight * valueNoise(u * cellsX, v * cellsY, cellsX, cellsY, seed + o);
        total += weight;
        weight *= 0.5;
        cellsX *= 2;
        cellsY *= 2;
    }
    return sum / total;
}

double fractal(double u, double v, int cells, int octaves, std::uint32_t seed) {
    return fractal(u, v, cells, cells, octaves, seed);
}

std::uint8_t byte(double value) {
    // Clamps to [0, 1] first, then rounds to nearest: 0.5 gives 127.5 + 0.5, which is 128.
    return static_cast<std::uint8_t>(std::clamp(value, 0.0, 1.0) * 255 + 0.5);
}

// Paints an image from a function of the texture coordinates (v = 1 at the top row).
template <typename Paint>
Image paintColour(int size, TgaKind kind, Paint paint) {
    // Pixels are appended in blue, green, red order, three bytes each, so a 512 texture ends with
    // 786432 bytes.
    Image image{size, size, kind, {}};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Samples at pixel centres, and v counts from the bottom: at size 256, row 0 (the top)
            // gets v = 1 - 0.5/256.
            const Colour c = paint((x + 0.5) / size, 1 - (y + 0.5) / size);
            image.pixels.insert(image.pixels.end(), {byte(c.b), byte(c.g), byte(c.r)});
        }
    }
    return image;
}

// Same traversal as paintColour, but the paint closure returns one scalar and each pixel gets one
// byte.
template <typename Paint>
Image paintGrey(int size, TgaKind kind, Paint paint) {
    Image image{size, size, kind, {}};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            image.pixels.push_back(byte(paint((x + 0.5) / size, 1 - (y + 0.5) / size)));
        }
    }
    return image;
}

// The tile repeats every 16 units of ground: no feature may stand out enough to show that lattice, so
// the earth shows through in many small, soft-edged spots of uneven size instead of a few big patches,
// and the grass's light and dark tufts carry most of the detail.
Image grassAndEarth() {
    return paintColour(512, TgaKind::TrueColour, [](double u, double v) {
        // Two cell sizes, 8 and 16, are blended so the patches vary in size; this value only
        // decides where earth shows through.
        const double patches = 0.6 * fractal(u, v, 8, 3, 11) + 0.4 * fractal(u, v, 16, 2, 14);
        const double blades = fractal(u, v, 64, 16, 2, 12);
        const double grain = fractal(u, v, 32, 3, 13);
        const double tufts = fractal(u, v, 6, 2, 15);
        const Colour grass =
            mix({0.2, 0.37, 0.09}, {0.34, 0.5, 0.15}, 0.6 * blades + 0.4 * tufts) * (0.88 + 0.24 * grain);
        const Colour earth = mix({0.4, 0.3, 0.17}, {0.5, 0.39, 0.24}, grain);
        // Earth appears only where patches exceeds 0.6 and reaches its cap of 70 percent from 0.72
        // up, so grass keeps at least 30 percent everywhere.
        return mix(grass, earth, 0.7 * smoothstep(0.6, 0.72, patches));
    });
}

Image canyonRock() {
    return paintColour(512, TgaKind::TrueColour, [](double u, double v) {
        const double warp = fractal(u, v, 4, 3, 21);
        // Six sine cycles up the texture form the layers, and the low-frequency warp shifts each
        // by up to 1.5 cycles so the bands bend. Because 6 * v moves by whole cycles from v = 0 to
        // v = 1 and the warp wraps, the strata wrap too.
        const double strata = 0.5 + 0.5 * std::sin(2 * kPi * (6 * v + 1.5 * warp));
        const double grain = fractal(u, v, 48, 3, 22);
        const Colour light{0.88, 0.5, 0.2}, deep{0.58, 0.26, 0.09};
        return mix(deep, light, 0.65 * strata + 0.35 * grain) * (0.9 + 0.2 * fractal(u, v, 8, 2, 23));
    });
}

Image tankMetal() {
    return paintColour(256, TgaKind::TrueColour, [](double u, double v) {
        const double grain = fractal(u, v, 32, 3, 31);
        // The upper half of the texture holds the painted plates; the lower half splits at u = 0.5
        // into two plain metal finishes.
        if (v >= 0.5) {
            // Painted plates with seams, rivets along them and rust running down from the seams.
            const double plate = std::fmod((v - 0.5) * 12, 1.0);
            const double seam = plate < 0.04 ? 0.6 : 1.0;
            // Rivets sit in the first tenth of each plate, one every 1/32 of the width, each a
            // quarter of that spacing wide.
            const double rivet = (plate < 0.1 && std::fmod(u * 32, 1.0) < 0.25) ? 0.75 : 1.0;
            // Rust needs a noise peak above 0.55 and is weighted by how close plate is to 0, so it
            // gathers near each seam.
            const double rust = smoothstep(0.55, 0.8, fractal(u, v, 8, 3, 32)) * smoothstep(0.6, 0.0, plate);
            const Colour paint = Colour{0.66, 0.71, 0.62} * (0.92 + 0.12 * grain);
            return mix(paint, {0.45, 0.22, 0.1}, 0.7 * rust) * (seam * rivet);
        }
        if (u < 0.5) {
            return Colour{0.55, 0.54, 0.5} * (0.8 + 0.35 * grain);
        }
        // Sixteen brightness bands across u, ranging from 0.7 to 1.0.
        const double band = 0.85 + 0.15 * std::sin(2 * kPi * u * 16);
        return Colour{0.42, 0.44, 0.46} * (band * (0.9 + 0.2 * grain));
    });
}

Image eveningSky() {
    return paintColour(256, TgaKind::TrueColour, [](double u, double v) {
        const double h = v - 0.5; // above the horizon when positive
        Colour sky;
        if (h < 0) {
            // Below the horizon the glow darkens and reaches its deepest colour by h = -0.2.
            sky = mix({0.75, 0.3, 0.12}, {0.25, 0.06, 0.05}, smoothstep(0, -0.2, h));
        } else if (h < 0.12) {
            // A straight ramp over the first 0.12 above the horizon. It ends on the colour the
            // next branch starts from, so there is no step at h = 0.12.
            sky = mix({1.0, 0.62, 0.25}, {0.86, 0.2, 0.12}, h / 0.12);
        } else {
            sky = mix({0.86, 0.2, 0.12}, {0.25, 0.03, 0.12}, smoothstep(0.12, 0.5, h));
        }
        // Long bands of cloud low over the horizon, lit from below.
        const double cloud = smoothstep(0.55, 0.75, fractal(u, v * 6, 8, 4, 41)) * smoothstep(0.3, 0.04, h) *
                             smoothstep(-0.02, 0.03, h);
        return mix(sky, {1.0, 0.55, 0.45}, 0.7 * cloud);
    });
}

Image wool() {
    return paintColour(256, TgaKind::TrueColour, [](double u, double v) {
        const double curls = fractal(u, v, 32, 3, 51);
        // Small round tufts: bright where the fine noise peaks, shaded in the hollows between them.
        const double tufts = smoothstep(0.35, 0.7, fractal(u, v, 64, 2, 52));
        // The upper half is fleece; the lower half splits at u = 0.5 into two darker tones.
        if (v >= 0.5) {
            return Colour{0.96, 0.94, 0.86} * (0.7 + 0.12 * curls + 0.2 * tufts);
        }
        const Colour skin = u < 0.5 ? Colour{0.2, 0.18, 0.17} : Colour{0.15, 0.13, 0.12};
        return skin * (0.85 + 0.3 * curls);
    });
}

Image greyFur() {
    return paintGrey(256, TgaKind::Grey, [](double u, double v) {
        // Scaling u by 4 and v by 0.5 stretches the noise along v, so the values run as streaks.
        const double strands = fractal(u * 4, v * 0.5, 16, 3, 61);
        if (v >= 0.5) {
            return 0.3 + 0.3 * strands + 0.1 * fractal(u, v, 4, 2, 62);
        }
        // In the lower half, u below 0.5 is light and u above it is near black.
        return u < 0.5 ? 0.62 + 0.2 * strands : 0.1 + 0.1 * strands;
    });
}

Image herderClothes() {
    return paintColour(256, TgaKind::TrueColour, [](double u, double v) {
        const double grain = fractal(u, v, 32, 2, 71);
        // Three bands down the texture: above 0.75 split in two at u = 0.5, the checked shirt from
        // 0.4, and below that two plain fabrics.
        if (v >= 0.75) {
            return u < 0.5 ? Colour{0.87, 0.66, 0.5} * (0.95 + 0.1 * grain)
                           : Colour{0.38, 0.24, 0.12} * (0.8 + 0.3 * grain);
        }
        if (v >= 0.4) {
            // A checked flannel shirt.
            const bool lineU = std::fmod(u * 8, 1.0) < 0.18, lineV = std::fmod(v * 16, 1.0) < 0.18;
            const Colour red{0.7, 0.12, 0.1};
            return (lineU || lineV) ? mix(red, {0.12, 0.08, 0.08}, lineU && lineV ? 0.9 : 0.55) : red;
        }
        if (u < 0.5) {
            return Colour{0.2, 0.27, 0.45} * (0.8 + 0.35 * fractal(u, v * 0.2, 64, 2, 72));
        }
        return Colour{0.25, 0.16, 0.09} * (0.85 + 0.2 * grain);
    });
}

Image checkerboard() {
    return paintGrey(256, TgaKind::GreyRle, [](double u, double v) {
        // Eight squares each way, 32 pixels wide at size 256, in only two grey levels. Each row is
        // therefore eight long runs, which the run-length encoded GreyRle form stores compactly.
        const bool odd = (static_cast<int>(u * 8) + static_cast<int>(v * 8)) % 2 == 1;
        return odd ? 0.08 : 0.95;
    });
}

Image flagCloth() {
    return paintColour(256, TgaKind::TrueColourRle, [](double u, double v) {
        if (u < 0.25) {
            return Colour{0.75, 0.75, 0.72};
        }
        // Maps the cloth part, u from 0.25 to 1, onto s from 0 to 1, so the border and diagonal
        // are placed in cloth coordinates; u = 0.625 gives s = 0.5.
        const double s = (u - 0.25) / 0.75;
        if (s < 0.06 || s > 0.94 || v < 0.06 || v > 0.94) {
            return Colour{0.95, 0.85, 0.2};
        }
        // A white band from corner to corner on red cloth.
        return std::abs(v - s) < 0.12 ? Colour{0.97, 0.97, 0.95} : Colour{0.8, 0.08, 0.08};
    });
}

Image rocketPaint() {
    return paintColour(128, TgaKind::TrueColourRle, [](double u, double v) {
        if (v >= 0.5) {
            // along runs from 0 to 1 over the upper half. The two rings cover 0.15 to 0.25 and 0.7
            // to 0.76 of it, and four thin stripes lie across u.
            const double along = (v - 0.5) * 2;
            const bool ring = (along > 0.15 && along < 0.25) || (along > 0.7 && along < 0.76);
            const bool stripe = std::fmod(u * 4, 1.0) < 0.1;
            return ring ? Colour{0.85, 0.1, 0.08}
                        : (stripe ? Colour{0.2, 0.2, 0.22} : Colour{0.93, 0.93, 0.9});
        }
        return u < 0.5 ? Colour{0.85, 0.1, 0.08} : Colour{0.22, 0.22, 0.25};
    });
}

} // namespace

const std::vector<TextureAsset>& textureAssets() {
    // A function-local static, built on the first call and shared by every later caller.
    static const std::vector<TextureAsset> assets = {
        {"checkerboard.tga", checkerboard}, {"Tarvelin.tga", herderClothes},
        {"AniSheepRun2.tga", wool},         {"Flag.tga", flagCloth},
        {"Rocket.tga", rocketPaint},        {"Terrain2.tga", grassAndEarth},
        {"Skyred.tga", eveningSky},         {"orange.tga", canyonRock},
        {"Oeltank.tga", tankMetal},         {"Wolf2.tga", greyFur},
    };
    return assets;
}

int writeTexture(const std::string& path, Image& image) {
    // The TGA writer takes 16-bit sizes; the painters here produce sizes from 128 to 512.
    const auto width = static_cast<std::uint16_t>(image.width);
    const auto height = static_cast<std::uint16_t>(image.height);
    std::uint8_t* data = image.pixels.data();
    switch (image.kind) {
    case TgaKind::TrueColour:
        return tgaWriteBgr(path.c_str(), data, width, height, 24);
    case TgaKind::TrueColourRle:
        return tgaWriteBgrRle(path.c_str(), data, width, height, 24);
    case TgaKind::Grey:
        return tgaWriteMono(path.c_str(), data, width, height);
    case TgaKind::GreyRle:
        return tgaWriteMonoRle(path.c_str(), data, width, height);
    }
    // Reached only for a kind value outside the four enumerators.
    return -1;
}

} // namespace assetgen
