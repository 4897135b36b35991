/*
 * Encodes pixel rows of four bytes a pixel as PNG, decodes PNG into such rows, and reads an
 * image's size from its first bytes. Both directions build a PngRun, point it at the caller's rows
 * and make their libpng calls in one inner function, which returns false on failure. The outer
 * function then frees libpng's structures and raises the error. The callbacks reach the same
 * PngRun through libpng's error and I/O pointers, so the reason for a failure survives the jump.
 */
#include "output/png.h"

#include <png.h>

#include <cstring>
#include <vector>

#include "base/breath.h"
#include "base/error.h"
#include "base/errordialog.h"
#include "base/memory.h"

namespace {
// What one encoding or decoding holds. libpng leaves a failure by a long
// jump back into the function that set the return point, so no C++
// exception may cross it: the callbacks catch the program's errors, keep
// their code and leave through png_error.
struct PngRun {
  png_structp png = nullptr;
  png_infop info = nullptr;
  png_infop endInfo = nullptr;
  const uint8_t* inData = nullptr;
  size_t inLength = 0;
  size_t inProgress = 0;
  std::vector<uint8_t> out;
  std::vector<png_bytep> rowPointers;
  bool reading = false;
  int16_t raised = 0;       // a program error caught inside a callback
  char message[256] = "";  // the reason of a failure
};

// The error pointer is set when the structure is created, so this works in callbacks that get no
// pointer of their own.
PngRun& runOf(png_structp png) { return *static_cast<PngRun*>(png_get_error_ptr(png)); }

void failWith(PngRun& run, const char* text) {
  std::strncpy(run.message, text, sizeof run.message - 1);
  run.message[sizeof run.message - 1] = '\0';
}

void user_error_fn(png_structp png, png_const_charp text) {
  failWith(runOf(png), text ? text : "");
  // libpng requires an error handler not to return; this lands at the setjmp of writeInside or
  // readInside.
  png_longjmp(png, 1);
}

void user_warning_fn(png_structp, png_const_charp) {}

void user_read_data(png_structp png, png_bytep buffer, size_t n) {
  PngRun& run = *static_cast<PngRun*>(png_get_io_ptr(png));
  // inProgress never passes inLength, so the unsigned subtraction can't wrap. A short read is an
  // error and copies nothing.
  if (n > run.inLength - run.inProgress) png_error(png, "the PNG data ends too early");
  std::memcpy(buffer, run.inData + run.inProgress, n);
  run.inProgress += n;
}

void user_write_data(png_structp png, png_bytep buffer, size_t n) {
  PngRun& run = *static_cast<PngRun*>(png_get_io_ptr(png));
  try {
    run.out.insert(run.out.end(), buffer, buffer + n);
  } catch (const std::bad_alloc&) {
    run.raised = kErrOutOfMemory;
  }
  // The jump leaves only after the handler has ended.
  if (run.raised) png_error(png, "out of memory");
}

void user_flush_data(png_structp) {}

void takeABreathInRow(png_structp png) {
  PngRun& run = runOf(png);
  // The program's error is caught as a code, 0 meaning none, and kept in raised so that
  // raiseFailure can raise that same error instead of kErrPNG.
  run.raised = oPROTECT(oTakeABreath());
  if (run.raised) png_error(png, "interrupted");
}

void read_row_callback(png_structp png, png_uint_32, int) { takeABreathInRow(png); }
void write_row_callback(png_structp png, png_uint_32, int) { takeABreathInRow(png); }

void cleanup(PngRun& run) {
  if (run.reading)
    png_destroy_read_struct(&run.png, &run.info, &run.endInfo);
  else if (run.png)
    png_destroy_write_struct(&run.png, &run.info);
  run.png = nullptr;
  run.info = run.endInfo = nullptr;
}

[[noreturn]] void raiseFailure(PngRun& run) {
  const int16_t code = run.raised ? run.raised : kErrPNG;
  const std::string text = run.message;
  // Must come before oError, which doesn't return. The code and the message are taken out first.
  cleanup(run);
  if (code == kErrPNG) oErrorAuxString(text.c_str());
  oError(code);
}

// The library calls of an encoding; false after a failure. Only plain
// values live in this frame, so the long jump skips no destructor.
bool writeInside(PngRun& run, int32_t width, int32_t height, const std::string& text, bool alpha) {
  run.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &run, user_error_fn, user_warning_fn);
  if (!run.png) return failWith(run, "create_write failed"), false;
  run.info = png_create_info_struct(run.png);
  if (!run.info) return failWith(run, "create_write_info failed"), false;
  // The return point lies inside the png structure, so it can be set only once that exists. A
  // later libpng error comes back here with a nonzero value; run holds all that is needed
  // afterwards.
  if (setjmp(png_jmpbuf(run.png))) return false;
  png_text chunk{};
  chunk.compression = PNG_TEXT_COMPRESSION_zTXt;
  chunk.key = const_cast<char*>("ExprEncoding");
  chunk.text = const_cast<char*>(text.c_str());
  chunk.text_length = text.size();
  // The text has to be set before png_write_info, which then writes it ahead of the image.
  png_set_text(run.png, run.info, &chunk, 1);
  png_set_write_fn(run.png, &run, user_write_data, user_flush_data);
  png_set_write_status_fn(run.png, write_row_callback);
  png_set_IHDR(run.png, run.info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(run.png, run.info);
  // Without alpha the first byte of each pixel is dropped: 0, 10, 20, 30 is written as 10, 20, 30.
  // With alpha the four bytes go out as they stand, so alpha is expected last.
  if (!alpha) png_set_filler(run.png, 0, PNG_FILLER_BEFORE);
  png_write_image(run.png, run.rowPointers.data());
  png_write_end(run.png, run.info);
  return true;
}

bool readInside(PngRun& run, int32_t width, int32_t height, int32_t rowBytes) {
  run.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &run, user_error_fn, user_warning_fn);
  if (!run.png) return failWith(run, "png_create_read_struct failed"), false;
  run.info = png_create_info_struct(run.png);
  if (!run.info) return failWith(run, "read_info_ptr failed"), false;
  run.endInfo = png_create_info_struct(run.png);
  if (!run.endInfo) return failWith(run, "end_info_ptr failed"), false;
  if (setjmp(png_jmpbuf(run.png))) return false;
  // Only the image is wanted: every ancillary chunk is passed over, so
  // none can make the library hold or inflate large texts or profiles.
  png_set_keep_unknown_chunks(run.png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
  png_set_read_fn(run.png, &run, user_read_data);
  png_set_read_status_fn(run.png, read_row_callback);
  png_read_info(run.png, run.info);
  const int depth = png_get_bit_depth(run.png, run.info);
  const int type = png_get_color_type(run.png, run.info);
  if (depth != 8 || (type != PNG_COLOR_TYPE_RGB && type != PNG_COLOR_TYPE_RGB_ALPHA))
    return failWith(run, "bit depth or color type unusable"), false;
  // The row pointers were set up for the caller's height and width, so a differing image would be
  // written outside the pixels.
  if (png_get_image_height(run.png, run.info) != static_cast<png_uint_32>(height) ||
      png_get_image_width(run.png, run.info) != static_cast<png_uint_32>(width))
    return failWith(run, "height or width don't conform to other clues"), false;
  // Each pixel takes four bytes, so a width of 100 needs rows of at least 400. Dividing rowBytes
  // avoids an overflow in width * 4.
  if (rowBytes / 4 < width) return failWith(run, "rows too short for the width"), false;
  // An RGB image gets a 0 before each pixel to fill the four bytes; one with alpha already has
  // four and keeps alpha last.
  png_set_filler(run.png, 0, PNG_FILLER_BEFORE);
  // Lets png_read_image run all passes of an interlaced image. Like the filler, it must be asked
  // for before png_read_update_info, which fixes the row layout.
  png_set_interlace_handling(run.png);
  png_read_update_info(run.png, run.info);
  png_read_image(run.png, run.rowPointers.data());
  png_read_end(run.png, run.endInfo);
  return true;
}

void setUpRowPointers(PngRun& run, const uint8_t* pixels, int32_t rowBytes, int32_t height) {
  run.rowPointers.resize(static_cast<size_t>(height));
  // The offset is computed as size_t, so large images don't overflow 32 bits. libpng's type forces
  // the const away; encoding only reads these rows.
  for (int32_t i = 0; i < height; ++i)
    run.rowPointers[static_cast<size_t>(i)] = const_cast<png_bytep>(pixels) + static_cast<size_t>(i) * rowBytes;
}
}  // namespace

void opngEncode(uint8_t** data, int32_t* length, const uint8_t* pixels, int32_t width, int32_t height,
                int32_t rowBytes, const std::string& text, bool alpha) {
  PngRun run;
  if (width <= 0 || height <= 0 || rowBytes / 4 < width) {
    failWith(run, "height or width don't conform to other clues");
    raiseFailure(run);
  }
  setUpRowPointers(run, pixels, rowBytes, height);
  run.out.reserve(1024);
  if (!writeInside(run, width, height, text, alpha)) raiseFailure(run);
  // libpng's structures are released before the block is allocated, so a failing allocation can't
  // leave them behind. The caller receives the new block.
  cleanup(run);
  const auto size = static_cast<int32_t>(run.out.size());
  *data = static_cast<uint8_t*>(oAllocMem(size));
  std::memcpy(*data, run.out.data(), run.out.size());
  *length = size;
}

void opngDecodeOLD(uint8_t* pixels, int32_t width, int32_t height, int32_t rowBytes, const uint8_t* data,
                   int32_t length) {
  PngRun run;
  run.reading = true;
  run.inData = data;
  run.inLength = length > 0 ? static_cast<size_t>(length) : 0;
  // A negative height would turn into a huge size for the row table. With 0 the table is empty,
  // and the decoding fails as no PNG has that height.
  if (height < 0) height = 0;
  setUpRowPointers(run, pixels, rowBytes, height);
  // Rows are decoded straight into the caller's pixels, so a failure midway leaves the earlier
  // rows overwritten.
  if (!readInside(run, width, height, rowBytes)) raiseFailure(run);
  cleanup(run);
}

bool opngImageSize(const uint8_t* data, int32_t length, int32_t* width, int32_t* height) {
  static const uint8_t kStart[16] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  // The two sizes end at byte 24, so a shorter block is refused before anything is read.
  if (length < 24 || std::memcmp(data, kStart, sizeof kStart) != 0) return false;
  // Reads four bytes with the highest first: 0, 0, 1, 44 gives 300.
  auto word = [&](int at) {
    return static_cast<uint32_t>(data[at]) << 24 | data[at + 1] << 16 | data[at + 2] << 8 | data[at + 3];
  };
  // Larger values would turn negative as int32_t. On false, width and height are left untouched.
  if (word(16) > 0x7FFFFFFF || word(20) > 0x7FFFFFFF) return false;
  *width = static_cast<int32_t>(word(16));
  *height = static_cast<int32_t>(word(20));
  return true;
}
