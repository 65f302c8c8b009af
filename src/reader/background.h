// The reader's background picture: decoded once from the embedded BMP, copied under everything
// else in every reader frame. decodeBackground and the copies are declared in reader/reader.h
// with the reader's other operations.
#pragma once

#include <cstdint>

#include "render/framebuffer.h"

namespace korvane::reader {

// 800 x 600 pixels, 0x00RRGGBB, row-major from the top row: the frame buffer's own layout.
extern uint32_t BackgroundImage[render::SCREEN_PIXELS];

constexpr int BITMAP_PIXEL_DATA = 54;  // the byte of the BackgroundBitmap its pixel data starts at

// decodeBackground's work on any 1,440,054-byte file of the BackgroundBitmap's layout (pixel data
// at byte 54, 800 x 600, 24 bits, rows bottom-up); the header is not read.
void decodeBackgroundFrom(const uint8_t* bitmapFile);

}  // namespace korvane::reader
