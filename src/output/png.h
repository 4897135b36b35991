// PNG images in memory: 4-byte pixels in rows of a given length, encoded
// into a complete PNG file image and decoded back. An opaque image's pixel
// is filler, red, green, blue (the filler ignored when encoding, 0 when
// decoding); one with alpha is red, green, blue, alpha. Every failure is
// error 13155 with the reason as the error's extra text; the codec yields
// once a row (oTakeABreath) and holds nothing after it returns or raises.
#pragma once

#include <cstdint>
#include <string>

constexpr int16_t kErrPNG = 13155;

// Sets *data to a new block (oAllocMem; the caller frees it) holding the
// whole PNG, signature to end chunk, and *length to its size. The file
// carries one text chunk keyed "ExprEncoding" holding text, before the
// image data; alpha chooses colour type 6 over 2.
void opngEncode(uint8_t** data, int32_t* length, const uint8_t* pixels, int32_t width, int32_t height,
                int32_t rowBytes, const std::string& text, bool alpha);

// Decodes the PNG in data .. data + length into height rows of rowBytes
// each. Only 8-bit truecolour images (types 2 and 6) of exactly this width
// and height are read, into rows of at least 4 × width bytes; nothing is
// read past the end of the data.
void opngDecodeOLD(uint8_t* pixels, int32_t width, int32_t height, int32_t rowBytes, const uint8_t* data,
                   int32_t length);

// The width and height in the header of a PNG, without decoding it; false
// when the data does not start with a PNG signature and header chunk.
bool opngImageSize(const uint8_t* data, int32_t length, int32_t* width, int32_t* height);
