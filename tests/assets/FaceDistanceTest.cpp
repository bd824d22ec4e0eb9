// The 24 fruit faces stay apart for players without full colour vision: every face is laid on the
// plain tile, seen in greyscale and through deuteranopia and protanopia simulations, and each pair's
// mean colour difference (CIE L*a*b*, on the tile halved to 32 x 40 points, as seen at a glance)
// must stay above a floor. A fruit under ice must still stand out from empty ice in greyscale.

#include "RawPicture.h"

#include "engine/backend/sdl/SdlImageCodec.h"
#include "engine/render/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kRaw = rawpicture::folder();
constexpr int kFaces = 24;

enum class View { Grey, Deuteranopia, Protanopia };
const char* viewName(View v) {
    return v == View::Grey ? "greyscale" : v == View::Deuteranopia ? "deuteranopia" : "protanopia";
}

using rawpicture::load;

double toLinear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// A picture in linear RGB, `over` laid on `under` (both the same size).
struct Linear {
    int w = 0, h = 0;
    std::vector<std::array<double, 3>> px;
};

Linear compose(const tw::Image& under, const std::vector<const tw::Image*>& over) {
    Linear out;
    out.w = under.width;
    out.h = under.height;
    for (int y = 0; y < under.height; ++y)
        for (int x = 0; x < under.width; ++x) {
            const uint8_t* u = under.pixel(x, y);
            // The tile's transparent rim reads as the board's pale wood.
            double a = u[3] / 255.0;
            std::array<double, 3> c;
            for (int k = 0; k < 3; ++k) c[k] = (u[k] / 255.0) * a + (0.93) * (1 - a);
            for (const tw::Image* o : over) {
                if (x >= o->width || y >= o->height) continue;
                const uint8_t* p = o->pixel(x, y);
                const double oa = p[3] / 255.0;
                for (int k = 0; k < 3; ++k) c[k] = (p[k] / 255.0) * oa + c[k] * (1 - oa);
            }
            for (double& v : c) v = toLinear(v);
            out.px.push_back(c);
        }
    return out;
}

// Machado, Oliveira and Fernandes (2009) full-severity matrices, on linear RGB.
constexpr double kDeutan[3][3] = {
    {0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}};
constexpr double kProtan[3][3] = {
    {0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}};

std::array<double, 3> lab(std::array<double, 3> c, View v) {
    if (v != View::Grey) {
        const auto& m = v == View::Deuteranopia ? kDeutan : kProtan;
        std::array<double, 3> s;
        for (int i = 0; i < 3; ++i)
            s[i] = std::clamp(m[i][0] * c[0] + m[i][1] * c[1] + m[i][2] * c[2], 0.0, 1.0);
        c = s;
    }
    const double X = 0.4124 * c[0] + 0.3576 * c[1] + 0.1805 * c[2];
    const double Y = 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2];
    const double Z = 0.0193 * c[0] + 0.1192 * c[1] + 0.9505 * c[2];
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
    const double fy = f(Y);
    if (v == View::Grey) return {116 * fy - 16, 0, 0};
    return {116 * fy - 16, 500 * (f(X / 0.9505) - fy), 200 * (fy - f(Z / 1.089))};
}

// The picture as seen in one view, halved in both directions.
std::vector<std::array<double, 3>> seen(const Linear& img, View v) {
    std::vector<std::array<double, 3>> out;
    for (int y = 0; y + 1 < img.h; y += 2)
        for (int x = 0; x + 1 < img.w; x += 2) {
            std::array<double, 3> sum{0, 0, 0};
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx)
                    for (int k = 0; k < 3; ++k) sum[k] += img.px[(y + dy) * img.w + x + dx][k] / 4;
            out.push_back(lab(sum, v));
        }
    return out;
}

// The picture as seen in one view, shrunk to w x h by averaging the area each pixel covers (the
// size of a tile on a phone's board).
std::vector<std::array<double, 3>> seenAt(const Linear& img, View v, int w, int h) {
    std::vector<std::array<double, 3>> out;
    const double sx = static_cast<double>(img.w) / w, sy = static_cast<double>(img.h) / h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::array<double, 3> sum{0, 0, 0};
            double weight = 0;
            for (int py = static_cast<int>(y * sy);
                 py < std::min(img.h, static_cast<int>(std::ceil((y + 1) * sy))); ++py)
                for (int px = static_cast<int>(x * sx);
                     px < std::min(img.w, static_cast<int>(std::ceil((x + 1) * sx))); ++px) {
                    const double wx = std::min(px + 1.0, (x + 1) * sx) - std::max(double(px), x * sx);
                    const double wy = std::min(py + 1.0, (y + 1) * sy) - std::max(double(py), y * sy);
                    const double a = wx * wy;
                    for (int k = 0; k < 3; ++k) sum[k] += img.px[py * img.w + px][k] * a;
                    weight += a;
                }
            for (double& c : sum) c /= weight;
            out.push_back(lab(sum, v));
        }
    return out;
}

double fromLinear(double c) {
    return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
}

// The picture as a player with that vision sees it, in sRGB (for the gallery sheet).
std::array<double, 3> shown(std::array<double, 3> c, int view) {
    if (view == 1) {
        const double y = 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2];
        c = {y, y, y};
    } else if (view >= 2) {
        const auto& m = view == 2 ? kDeutan : kProtan;
        std::array<double, 3> s;
        for (int i = 0; i < 3; ++i)
            s[i] = std::clamp(m[i][0] * c[0] + m[i][1] * c[1] + m[i][2] * c[2], 0.0, 1.0);
        c = s;
    }
    for (double& v : c) v = fromLinear(v);
    return c;
}

fs::path galleryDir() {
    const char* env = std::getenv("TW_GALLERY_DIR");
    return env && *env ? fs::path(env) : fs::path(TW_BUILD_DIR) / "gallery";
}

double distance(const std::vector<std::array<double, 3>>& a, const std::vector<std::array<double, 3>>& b) {
    double sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        sum += std::sqrt(std::pow(a[i][0] - b[i][0], 2) + std::pow(a[i][1] - b[i][1], 2) +
                         std::pow(a[i][2] - b[i][2], 2));
    return sum / static_cast<double>(a.size());
}

class FaceDistance : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(load(kRaw / "0.png", tile_)) << "no tile picture in " << kRaw;
        faces_.resize(kFaces);
        for (int i = 0; i < kFaces; ++i)
            ASSERT_TRUE(load(kRaw / ("fruit_" + std::to_string(i + 1) + ".png"), faces_[i])) << i + 1;
    }
    // The gallery's sheet of the faces: as drawn, in greyscale, deuteranopia, protanopia, and in
    // greyscale under ice, one row each.
    void writeSheet() {
        tw::Image ice;
        load(kRaw / "cover_ice.png", ice);
        const int w = tile_.width, h = tile_.height;
        tw::Image sheet = tw::Image::filled(w * kFaces, h * 5, tw::Color4B{255, 255, 255, 255});
        for (int i = 0; i < kFaces; ++i)
            for (int row = 0; row < 5; ++row) {
                std::vector<const tw::Image*> over{&faces_[i]};
                if (row == 4 && !ice.empty()) over.push_back(&ice);
                const Linear img = compose(tile_, over);
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) {
                        const auto c = shown(img.px[y * w + x], row == 4 ? 1 : row);
                        uint8_t* p = sheet.pixel(i * w + x, row * h + y);
                        for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>(std::lround(c[k] * 255));
                        p[3] = 255;
                    }
            }
        std::error_code ec;
        fs::create_directories(galleryDir(), ec);
        tw::SdlImageCodec codec;
        codec.savePng(sheet, (galleryDir() / "faces_views.png").string().c_str());
    }
    tw::Image tile_;
    std::vector<tw::Image> faces_;
};

// The smallest pair distance of each view must keep this much, on the tile halved (32 x 40, as
// seen at a glance) and at 48 x 60 (a tile on a phone's board). The faces before their rework for
// colour-blind players came to greyscale 3.67 (orange and peach), deuteranopia 6.22 and protanopia
// 8.06 (kiwi and lime) halved; reworked they reached 5.15, 8.00 and 8.95, and with a paler peach and
// the reds spread in lightness (a lighter strawberry and dragon fruit, a deeper raspberry) 6.06 (plum
// and pomegranate), 8.89 (strawberry and peach) and 9.44 (pineapple and avocado); at 48 x 60 that
// was 5.98, 8.90 and 9.42. A darker plum, avocado skin and coconut, a deeper orange and a paler
// peach and dragon fruit bring them to 6.38, 9.24 and 9.76 halved and 6.45 (raspberry and
// pomegranate), 9.26 (strawberry and pomegranate) and 9.72 (pineapple and avocado) at 48 x 60.
struct Floor {
    View view;
    int w, h; // 0: the halved tile
    double min;
};
const Floor kFloors[] = {{View::Grey, 0, 0, 6.3},           {View::Deuteranopia, 0, 0, 9.1},
                         {View::Protanopia, 0, 0, 9.6},     {View::Grey, 48, 60, 6.3},
                         {View::Deuteranopia, 48, 60, 9.1}, {View::Protanopia, 48, 60, 9.6}};

TEST_F(FaceDistance, EveryPairOfFacesStaysApartInEveryView) {
    for (const Floor& fl : kFloors) {
        std::vector<std::vector<std::array<double, 3>>> look;
        for (const tw::Image& f : faces_) {
            const Linear img = compose(tile_, {&f});
            look.push_back(fl.w ? seenAt(img, fl.view, fl.w, fl.h) : seen(img, fl.view));
        }
        double best = 1e9;
        int bi = 0, bj = 0;
        std::vector<std::pair<double, std::string>> all;
        for (int i = 0; i < kFaces; ++i)
            for (int j = i + 1; j < kFaces; ++j) {
                const double d = distance(look[i], look[j]);
                all.emplace_back(d, std::to_string(i + 1) + "-" + std::to_string(j + 1));
                if (d < best) {
                    best = d;
                    bi = i + 1;
                    bj = j + 1;
                }
            }
        std::sort(all.begin(), all.end());
        if (fl.view == View::Grey && !fl.w) writeSheet();
        std::string closest;
        for (std::size_t k = 0; k < 5 && k < all.size(); ++k) {
            char buf[48];
            std::snprintf(buf, sizeof buf, " %s:%.2f", all[k].second.c_str(), all[k].first);
            closest += buf;
        }
        const std::string size = fl.w ? std::to_string(fl.w) + "x" + std::to_string(fl.h) : "32x40";
        std::printf("%-13s %s smallest %.2f (fruit_%d, fruit_%d); closest%s\n", viewName(fl.view),
                    size.c_str(), best, bi, bj, closest.c_str());
        EXPECT_GE(best, fl.min) << viewName(fl.view) << " at " << size << ": fruit_" << bi << " and fruit_"
                                << bj << " are too alike;" << closest;
    }
}

TEST_F(FaceDistance, FruitUnderIceStaysVisibleInGreyscale) {
    tw::Image ice;
    ASSERT_TRUE(load(kRaw / "cover_ice.png", ice));
    const auto empty = seen(compose(tile_, {&ice}), View::Grey);
    double weakest = 1e9;
    int which = 0;
    for (int i = 0; i < kFaces; ++i) {
        const double d = distance(seen(compose(tile_, {&faces_[i], &ice}), View::Grey), empty);
        if (d < weakest) {
            weakest = d;
            which = i + 1;
        }
    }
    std::printf("under ice, weakest face in greyscale: fruit_%d at %.2f\n", which, weakest);
    // The old, thicker ice left the banana at 1.97; the thinner one keeps it at 3.60.
    EXPECT_GE(weakest, 3.5) << "fruit_" << which << " fades into the ice";
}

} // namespace
