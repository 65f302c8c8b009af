// korvane-icon: the desktop icon, drawn from the intro logo: the first letter of the logo's
// top line, on a transparent square, written as PNG at each size asked for.
//
//   korvane-icon OUT_DIR 32 48 64 128 256    writes OUT_DIR/korvane-32.png and so on, and
//                                            OUT_DIR/korvane.ico with the sizes up to 256
//
// The letter is the left part of the logo's first band of rows (its top line of lettering), as
// wide as 1.6 times the band is tall (the logo's letters are about that shape), cut at the
// thinnest column of its right half. Palette index 0 is
// the logo's background and becomes transparent.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "content/assets.h"
#include "file_output.h"
#include "intro/intro_scene.h"

using namespace korvane::content;

namespace {

constexpr double LETTER_ASPECT = 1.6;  // width over height of one letter of the logo
constexpr double MARGIN = 0.06;        // of the icon's side, left free around the letter

struct Box {
    int x0, y0, x1, y1;  // inclusive
};

bool lit(const uint8_t* image, int x, int y) { return image[y * korvane::intro::LOGO_WIDTH + x] != 0; }

// The first band of rows with something drawn, then the left part of it that holds one letter,
// shrunk to what is drawn there.
bool findFirstLetter(const uint8_t* image, int height, Box* box) {
    int top = -1, bottom = -1;
    for (int y = 0; y < height; ++y) {
        bool any = false;
        for (int x = 0; x < korvane::intro::LOGO_WIDTH && !any; ++x) any = lit(image, x, y);
        if (any && top < 0) top = y;
        if (!any && top >= 0) break;
        if (any) bottom = y;
    }
    if (top < 0) return false;
    int left = -1;
    for (int x = 0; x < korvane::intro::LOGO_WIDTH && left < 0; ++x)
        for (int y = top; y <= bottom; ++y)
            if (lit(image, x, y)) {
                left = x;
                break;
            }
    int right = std::min(korvane::intro::LOGO_WIDTH - 1, left + static_cast<int>(LETTER_ASPECT * (bottom - top + 1)));
    // Slanted letters touch their neighbours: the letter ends at the thinnest column of the
    // cell's right half, where the next one begins.
    int thinnest = right, least = bottom - top + 2;
    for (int x = left + (right - left) / 2; x <= right; ++x) {
        int count = 0;
        for (int y = top; y <= bottom; ++y) count += lit(image, x, y) ? 1 : 0;
        if (count < least) {
            least = count;
            thinnest = x;
        }
    }
    right = thinnest;
    *box = {right, bottom, left, top};  // shrunk below to the drawn pixels
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            if (lit(image, x, y)) {
                box->x0 = std::min(box->x0, x);
                box->x1 = std::max(box->x1, x);
                box->y0 = std::min(box->y0, y);
                box->y1 = std::max(box->y1, y);
            }
    return true;
}

// The letter scaled into a size x size square (premultiplied area average, so edges stay clean at
// any size), centred, with a margin.
std::vector<uint8_t> drawIcon(const uint8_t* image, const uint8_t* palette, const Box& b, int size) {
    const int w = b.x1 - b.x0 + 1, h = b.y1 - b.y0 + 1;
    const double inner = size * (1.0 - 2.0 * MARGIN);
    const double scale = inner / std::max(w, h);  // output pixels per logo pixel
    const double offsetX = (size - w * scale) / 2.0, offsetY = (size - h * scale) / 2.0;
    std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4, 0);
    for (int oy = 0; oy < size; ++oy)
        for (int ox = 0; ox < size; ++ox) {
            // The output pixel's square in logo coordinates.
            const double sx0 = (ox - offsetX) / scale, sx1 = (ox + 1 - offsetX) / scale;
            const double sy0 = (oy - offsetY) / scale, sy1 = (oy + 1 - offsetY) / scale;
            double sum[4] = {0, 0, 0, 0}, area = (sx1 - sx0) * (sy1 - sy0);
            for (int y = static_cast<int>(std::floor(sy0)); y < sy1; ++y) {
                if (y < 0 || y >= h) continue;
                const double cy = std::min<double>(y + 1, sy1) - std::max<double>(y, sy0);
                for (int x = static_cast<int>(std::floor(sx0)); x < sx1; ++x) {
                    if (x < 0 || x >= w) continue;
                    const double cx = std::min<double>(x + 1, sx1) - std::max<double>(x, sx0);
                    const int index = image[(b.y0 + y) * korvane::intro::LOGO_WIDTH + b.x0 + x];
                    if (index == 0 || cx <= 0 || cy <= 0) continue;
                    const double weight = cx * cy;
                    for (int c = 0; c < 3; ++c) sum[c] += weight * palette[index * 3 + c];
                    sum[3] += weight;
                }
            }
            uint8_t* out = &rgba[(static_cast<size_t>(oy) * size + ox) * 4];
            if (sum[3] <= 0) continue;
            for (int c = 0; c < 3; ++c) out[c] = static_cast<uint8_t>(std::lround(sum[c] / sum[3]));
            out[3] = static_cast<uint8_t>(std::lround(255.0 * std::min(1.0, sum[3] / area)));
        }
    return rgba;
}

// A Windows icon file: a directory of the images, each stored as a whole PNG file (which Windows
// reads since Vista). Sizes above 256 have no place in it.
bool writeIco(const std::string& path, const std::vector<std::pair<int, std::vector<uint8_t>>>& pngs, std::string* error) {
    std::vector<uint8_t> out;
    auto put16 = [&](unsigned v) { out.insert(out.end(), {uint8_t(v), uint8_t(v >> 8)}); };
    auto put32 = [&](uint32_t v) { put16(v & 0xFFFF); put16(v >> 16); };
    put16(0);
    put16(1);  // an icon, not a cursor
    put16(static_cast<unsigned>(pngs.size()));
    uint32_t offset = 6 + 16 * static_cast<uint32_t>(pngs.size());
    for (const auto& [size, png] : pngs) {
        out.push_back(static_cast<uint8_t>(size == 256 ? 0 : size));  // 0 stands for 256
        out.push_back(static_cast<uint8_t>(size == 256 ? 0 : size));
        out.push_back(0);  // no palette
        out.push_back(0);
        put16(1);   // colour planes
        put16(32);  // bits per pixel
        put32(static_cast<uint32_t>(png.size()));
        put32(offset);
        offset += static_cast<uint32_t>(png.size());
    }
    for (const auto& entry : pngs) out.insert(out.end(), entry.second.begin(), entry.second.end());
    return writeWholeFile(path, std::string_view(reinterpret_cast<const char*>(out.data()), out.size()), error);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: korvane-icon OUT_DIR SIZE...\n");
        return 2;
    }
    const uint8_t* image = IntroLogoImageBytes.data;
    const int height = static_cast<int>(IntroLogoImageBytes.size / korvane::intro::LOGO_WIDTH);
    Box letter{};
    if (!findFirstLetter(image, height, &letter)) {
        std::fprintf(stderr, "korvane-icon: the logo is empty\n");
        return 1;
    }
    std::vector<std::pair<int, std::vector<uint8_t>>> icoImages;
    for (int i = 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size < 16 || size > 1024) {
            std::fprintf(stderr, "korvane-icon: size %s is not 16..1024\n", argv[i]);
            return 2;
        }
        const std::vector<uint8_t> rgba = drawIcon(image, IntroLogoPaletteBytes.data, letter, size);
        const std::string path = std::string(argv[1]) + "/korvane-" + std::to_string(size) + ".png";
        int length = 0;
        unsigned char* png = stbi_write_png_to_mem(rgba.data(), size * 4, size, size, 4, &length);
        if (!png) {
            std::fprintf(stderr, "korvane-icon: cannot encode the %d-pixel image\n", size);
            return 1;
        }
        std::vector<uint8_t> bytes(png, png + length);
        STBIW_FREE(png);
        std::string error;
        if (!writeWholeFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), &error)) {
            std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
            return 1;
        }
        if (size <= 256) icoImages.emplace_back(size, std::move(bytes));
    }
    const std::string ico = std::string(argv[1]) + "/korvane.ico";
    std::string error;
    if (!icoImages.empty() && !writeIco(ico, icoImages, &error)) {
        std::fprintf(stderr, "%s: %s\n", ico.c_str(), error.c_str());
        return 1;
    }
    return 0;
}
