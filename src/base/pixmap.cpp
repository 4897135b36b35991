/*
 * Keeps offscreen images on back end surfaces of 32-bit words and hands their pixels out in the
 * format each map declares. Access is bracketed by get24Data and set24Data: in between, a colour
 * map's surface itself holds the converted pixels, while a monochrome map is served from a
 * separate buffer of bits. A count of holds, raised by that bracket and by mSetupBitmap, keeps
 * oPurgePixMaps from disposing of pixels in use, and only maps registered through purgeable are
 * considered at all. The text forms are built from the same rows.
 */
#include "base/pixmap.h"

#include <algorithm>
#include <cstdio>

#include "base/assert.h"
#include "base/backend.h"
#include "base/error.h"

namespace {
// Writes the byte as two lowercase hexadecimal digits; the next place.
char* putHexByte(char* out, uint8_t b) {
  static constexpr char kDigits[] = "0123456789abcdef";
  out[0] = kDigits[b >> 4];
  out[1] = kDigits[b & 15];
  return out + 2;
}

oSurface* surfaceOf(const oPixMap* map) { return static_cast<oSurface*>(map->internalport); }

oColorConf surfaceFormat() { return oGetBackend().surfaceFormat(); }

bool isMonochrome(oColorConf colorCap) { return !(colorCap & occColor); }

bool needsConversion(oColorConf colorCap) { return !occIsSameFormat(colorCap, surfaceFormat()); }

// Source and destination are the same rows, so both formats must take equally many bytes a pixel;
// presentedFormat widens the narrower colour formats to 32 bits.
void convert(uint8_t* pixels, int32_t rowBytes, oColorConf to, oColorConf from, const oPoint& size) {
  oPixMapRawProcess(pixels, rowBytes, to, pixels, rowBytes, from, &size, oPixMapChangeFormat);
}

constexpr uint32_t kBlackWord = 0xFF000000u;
constexpr uint32_t kWhiteWord = 0xFFFFFFFFu;

// A surface's pixel word 0xAARRGGBB is dark when its grey, (2 red +
// 3 green + blue) / 6, is below the middle.
bool isDarkWord(uint32_t p) { return (2 * (p >> 16 & 0xFF) + 3 * (p >> 8 & 0xFF) + (p & 0xFF)) / 6 < 128; }

// The stride counts bytes, so the row is found on the byte pointer before the cast, and x then
// counts whole words.
uint32_t* wordAt(const oSurfacePixels& px, int32_t x, int32_t y) {
  return reinterpret_cast<uint32_t*>(px.data + static_cast<size_t>(y) * px.stride) + x;
}

int32_t monoRowBytes(int32_t width) { return (width + 7) / 8; }

// The map's pixels as monochrome rows, a set bit for a dark pixel.
std::vector<uint8_t> darkRows(oSurface* surface, const oPoint& size) {
  const oSurfacePixels px = oGetBackend().surfacePixels(surface);
  const int32_t rowBytes = monoRowBytes(size.x);
  std::vector<uint8_t> rows(static_cast<size_t>(rowBytes) * size.y, 0);
  // The rows start out zero, so only dark pixels set a bit: x = 10 goes to byte 1 with the mask
  // 0x80 >> 2 = 0x20.
  for (int32_t y = 0; y < size.y; ++y)
    for (int32_t x = 0; x < size.x; ++x)
      if (isDarkWord(*wordAt(px, x, y)))
        rows[static_cast<size_t>(y) * rowBytes + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
  return rows;
}

// Monochrome rows onto the map's pixels: black for a set bit, white for a
// clear one.
void writeDarkRows(oSurface* surface, const oPoint& size, const uint8_t* rows) {
  const oSurfacePixels px = oGetBackend().surfacePixels(surface);
  const int32_t rowBytes = monoRowBytes(size.x);
  for (int32_t y = 0; y < size.y; ++y)
    for (int32_t x = 0; x < size.x; ++x)
      *wordAt(px, x, y) = rows[static_cast<size_t>(y) * rowBytes + x / 8] & (0x80 >> (x % 8)) ? kBlackWord : kWhiteWord;
  oGetBackend().surfacePixelsChanged(surface);
}

// Null when the back end has no surface to give; both callers check for it.
oSurface* newSurfaceFor(oColorConf colorCap, int32_t width, int32_t height) {
  oBackend& backend = oGetBackend();
  return isMonochrome(colorCap) ? backend.newBitmapSurface(width, height) : backend.newSurface(width, height);
}

// The pixel maps whose pixels may go while memory runs short.
std::vector<mGWorld*>& purgeables() {
  // The list does not own its maps. The destructor of mGWorld erases its own entry, or
  // oPurgePixMaps would follow a dangling pointer.
  static std::vector<mGWorld*> maps;
  return maps;
}

constexpr int32_t kLongestSide = 32000;
constexpr int32_t kCutSide = 31000;

// Cuts a side longer than the platform takes, and moves a narrow one that
// lies too far out back to 0.
void limitSide(int32_t* lo, int32_t* hi) {
  // Sides from 0 to 40000 become 0 to 31000, and 32500 to 32600 become 0 to 100. The length is
  // taken before the cut, so a side that was cut is not moved as well.
  const int32_t length = *hi - *lo;
  if (length > kLongestSide) *hi = *lo + kCutSide;
  if ((*lo > kLongestSide || *hi > kLongestSide) && length < kLongestSide) {
    *lo = 0;
    *hi = length;
  }
}

// A pixel pair as stored: the left pixel in bit 0.
int swapPair(int p) { return (p >> 1 & 1) | (p & 1) << 1; }

// Counts the characters oMonoRowsToText writes for a row, and must stay in step with it: width 8
// has four pairs, thus (8 + 5) / 6 = 2 characters; width 24 has twelve pairs, thus 4.
int32_t rowCharacters(int32_t width) { return ((width + 7) / 8 * 8 + 5) / 6; }
}  // namespace

// The format of the pixels a caller asks for, as the pixel map presents
// them between get24Data and set24Data: the screen's is pad, red, green,
// blue; other colour formats are widened to 32 bits.
oColorConf presentedFormat(oColorConf colorCap) {
  if (colorCap == occColorScreen) return occColorScreen | occXRGB;
  if ((colorCap & occColor) && !(colorCap & occColor32)) return occShiftRight(colorCap | occColor32);
  return colorCap;
}

namespace {
// Pixels of four bytes each into rows of width pixels in the layout, the
// channels moved byte by byte; the byte that is neither red, green nor
// blue is the alpha in a layout that has one, else 0.
void copyInLayout(const uint8_t* from, int32_t fromRowBytes, oColorConf fromLayout, uint8_t* to, oColorConf layout,
                  const oPoint& size) {
  const int rs = occRedPos(fromLayout), gs = occGreenPos(fromLayout), bs = occBluePos(fromLayout);
  // The four byte positions 0 to 3 add up to 6, so what the three colours leave is the fourth
  // position: colours at 1, 2 and 3 give rest = 0.
  const int rd = occRedPos(layout), gd = occGreenPos(layout), bd = occBluePos(layout), rest = 6 - rd - gd - bd;
  const bool alpha = occHasAlpha(layout), fromAlpha = occHasAlpha(fromLayout);
  const int as = occAlphaPos(fromLayout);
  for (int32_t y = 0; y < size.y; ++y) {
    // Only the source is placed anew for each row, as its rows may be padded; the destination runs
    // on without gaps.
    const uint8_t* s = from + static_cast<ptrdiff_t>(y) * fromRowBytes;
    for (int32_t x = 0; x < size.x; ++x, s += 4, to += 4) {
      to[rd] = s[rs];
      to[gd] = s[gs];
      to[bd] = s[bs];
      // A source without alpha counts as opaque, hence 255.
      to[rest] = alpha ? (fromAlpha ? s[as] : 255) : 0;
    }
  }
}
}  // namespace

// Reads the surface as being in its own format, so it must not run between get24Data and set24Data
// of a map that needs conversion: the surface then holds the other layout.
void oCopyPixMapPixels(oPixMap* map, uint8_t* to, oColorConf layout) {
  oASSERT(!map->isPurged() && !isMonochrome(map->colorCap));
  const oSurfacePixels pixels = oGetBackend().surfacePixels(surfaceOf(map));
  copyInLayout(pixels.data, pixels.stride, surfaceFormat(), to, presentedFormat(layout), map->size);
}

// The sums are made in 64 bits so that a far-out x or y cannot overflow and pass. A rectangle that
// ends exactly on the right or bottom edge fits.
uint8_t oPixMap::saveIsOK(oCoord x, oCoord y, oPoint* tosize) {
  return x >= portzone.left && y >= portzone.top && int64_t{x} + tosize->x <= portzone.right &&
         int64_t{y} + tosize->y <= portzone.bottom;
}

void oPixMap::setOrigin(oCoord x, oCoord y) {
  mResetThePort();
  // Must come before portzone changes, since the shift is measured from the old corner: with left
  // at 10 and x = 30 the clip zone moves by 20.
  oOffsetZone(&clipzone, x - portzone.left, y - portzone.top);
  portzone.left = x;
  portzone.top = y;
  portzone.right = x + size.x;
  portzone.bottom = y + size.y;
  offset = {-x, -y};
}

namespace {
// The surface's pixel of a point of the map, which must lie in portzone.
uint32_t* pixelOf(oPixMap* map, oCoord x, oCoord y) {
  oASSERT(x >= map->portzone.left && x < map->portzone.right && y >= map->portzone.top &&
          y < map->portzone.bottom && "the pixel lies in the map");
  oASSERT(!map->isPurged() && "the map has its pixels");
  // The offset turns map coordinates into surface ones: in a map whose left is 30, x = 32 is
  // column 2.
  return wordAt(oGetBackend().surfacePixels(surfaceOf(map)), x + map->offset.x, y + map->offset.y);
}
}  // namespace

// The grey is computed from the surface's own word layout, so this does not suit a map whose
// pixels are converted between get24Data and set24Data.
unsigned char oPixMap::getPixel(oCoord x, oCoord y) { return isDarkWord(*pixelOf(this, x, y)) ? 1 : 0; }

void oPixMap::setPixel(oCoord x, oCoord y, unsigned char newpixel) {
  *pixelOf(this, x, y) = newpixel ? kBlackWord : kWhiteWord;
  oGetBackend().surfacePixelsChanged(surfaceOf(this));
}

mGWorld::~mGWorld() {
  std::erase(purgeables(), this);
  oGetBackend().disposeSurface(surfaceOf(this));
}

void mGWorld::setPort() {
  current = true;
  oNativePort::setPort();
}

void mGWorld::unsetPort() {
  current = false;
  oNativePort::unsetPort();
}

// Calls must not nest: a second one before set24Data would convert pixels that are already
// converted, or rebuild the bits and lose the first caller's changes.
void mGWorld::get24Data(uint8_t** brick, int32_t* rowBytes) {
  oASSERT(!isPurged() && "the map has its pixels");
  // Dropped again in set24Data; without that call the map could never be purged.
  ++holds;
  if (isMonochrome(colorCap)) {
    // Kept in a member so that the pointer stays good after the return. Writing to these bits
    // reaches the surface only through set24Data with changed set.
    bits = darkRows(surfaceOf(this), size);
    *brick = bits.data();
    *rowBytes = monoRowBytes(size.x);
    return;
  }
  const oSurfacePixels pixels = oGetBackend().surfacePixels(surfaceOf(this));
  *brick = pixels.data;
  *rowBytes = pixels.stride;
  if (needsConversion(colorCap)) convert(pixels.data, pixels.stride, colorCap, surfaceFormat(), size);
}

void mGWorld::set24Data(uint8_t* brick, bool changed) {
  --holds;
  if (isMonochrome(colorCap)) {
    oASSERT(brick == bits.data());
    if (changed) writeDarkRows(surfaceOf(this), size, bits.data());
    // From here on the pointer given out by get24Data is no longer valid.
    bits.clear();
    return;
  }
  const oSurfacePixels pixels = oGetBackend().surfacePixels(surfaceOf(this));
  oASSERT(brick == pixels.data);
  // The conversion is done in place, so the surface gets its own layout back
  // even when the caller only read the pixels.
  const bool converted = needsConversion(colorCap);
  if (converted) convert(pixels.data, pixels.stride, surfaceFormat(), colorCap, size);
  if (changed || converted) oGetBackend().surfacePixelsChanged(surfaceOf(this));
}

// A colour map is reduced to dark and light here: pure red has the grey 2 * 255 / 6 = 85, below
// 128, and is stored as dark.
std::string mGWorld::saveData() {
  const std::vector<uint8_t> rows = darkRows(surfaceOf(this), size);
  return oMonoRowsToText(rows.data(), monoRowBytes(size.x), size.x, size.y);
}

bool mGWorld::restoreData(const char* buf, size_t length) {
  std::vector<uint8_t> rows;
  // Decoding goes to a buffer first, so text that is too short leaves the map's pixels as they
  // were.
  if (!oTextToMonoRows(buf, length, size.x, size.y, &rows)) return false;
  writeDarkRows(surfaceOf(this), size, rows.data());
  return true;
}

void mGWorld::purgeable() {
  // Registers a map once only; a second entry would make oPurgeablePixelBytes count its pixels
  // twice.
  if (std::find(purgeables().begin(), purgeables().end(), this) == purgeables().end()) purgeables().push_back(this);
}

void mGWorld::unpurgeable() { std::erase(purgeables(), this); }

uint8_t mGWorld::isPurged() { return internalport == nullptr; }

// Answers 0 both when the pixels were still there and when no surface could be had; isPurged tells
// the two apart. Size and format are those the map was made with.
uint8_t mGWorld::realloc() {
  if (!isPurged()) return 0;
  internalport = newSurfaceFor(colorCap, size.x, size.y);
  return internalport != nullptr;
}

bool oPurgePixMaps() {
  bool purged = false;
  for (mGWorld* map : purgeables()) {
    // The current port is skipped even without a hold, as drawing may still go to its surface.
    if (map->holds > 0 || map->isPurged() || oCurrentPort() == map) continue;
    oGetBackend().disposeSurface(surfaceOf(map));
    // The null marks the map as purged. It stays in the list, so after realloc its new pixels may
    // be purged again without another call of purgeable.
    map->internalport = nullptr;
    purged = true;
  }
  return purged;
}

int64_t oPurgeablePixelBytes() {
  int64_t bytes = 0;
  for (mGWorld* map : purgeables()) {
    // Monochrome maps count 4 bytes a pixel too. The product is made in 64 bits: 32000 by 32000
    // pixels take 4096000000 bytes, more than int32_t holds.
    if (!map->isPurged()) bytes += int64_t{4} * map->size.x * map->size.y;
  }
  return bytes;
}

void get24Pixel(oColor* color, const uint8_t* pixbrick, int rowby, int32_t x, int32_t y) {
  // With rowby 16, the pixel at x = 2, y = 1 starts at byte 16 + 8 = 24; its first byte is the
  // pad.
  const uint8_t* p = pixbrick + static_cast<ptrdiff_t>(y) * rowby + 4 * static_cast<ptrdiff_t>(x);
  color->red = p[1];
  color->green = p[2];
  color->blue = p[3];
}

void set24Pixel(uint8_t* pixbrick, int rowby, int32_t x, int32_t y, const oColor* color) {
  uint8_t* p = pixbrick + static_cast<ptrdiff_t>(y) * rowby + 4 * static_cast<ptrdiff_t>(x);
  p[0] = 0;
  p[1] = color->red;
  p[2] = color->green;
  p[3] = color->blue;
}

// Unlike get24Data, this leaves the pixels in the surface's own layout. Each call needs its own
// mReleaseBitmap, since holds are counted.
oSurface* mSetupBitmap(oPixMap* pixmap) {
  // The cast is unchecked and relies on every pixel map being an mGWorld.
  auto* map = static_cast<mGWorld*>(pixmap);
  oASSERT(!map->isPurged() && "the map has its pixels");
  ++map->holds;
  return surfaceOf(map);
}

void mReleaseBitmap(oPixMap* pixmap) { --static_cast<mGWorld*>(pixmap)->holds; }

std::string oMonoRowsToText(const uint8_t* rows, int32_t rowBytes, int32_t width, int32_t height) {
  std::string text;
  const int32_t span = (width + 7) / 8 * 8;
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* row = rows + static_cast<size_t>(y) * rowBytes;
    int k = 0;
    int c = 32;
    for (int32_t x = 0; x < span; x += 2) {
      const int p = row[x / 8] >> (6 - x % 8) & 3;
      // Three pairs fill six bits, so characters run from 32 to 95. A row of the single byte 0x80
      // has the pairs 2, 0, 0, 0; the first is swapped to 1, giving "!" (33) and then a space for
      // the last pair.
      c += swapPair(p) << (2 * k);
      if (++k == 3) {
        text += static_cast<char>(c);
        k = 0;
        c = 32;
      }
    }
    // Four pairs a byte seldom divide by three, so the one or two left over still get a character
    // of their own.
    if (k) text += static_cast<char>(c);
  }
  return text;
}

bool oTextToMonoRows(const char* text, size_t length, int32_t width, int32_t height, std::vector<uint8_t>* rows) {
  const int32_t rowBytes = (width + 7) / 8;
  rows->assign(static_cast<size_t>(rowBytes) * height, 0);
  // The whole length is checked once here, because the loop reads text without looking at length
  // again. Width 8 and height 2 need 4 characters. On failure rows is left zeroed at full size.
  if (static_cast<size_t>(rowCharacters(width)) * height > length) return false;
  size_t next = 0;
  for (int32_t y = 0; y < height; ++y) {
    uint8_t* row = rows->data() + static_cast<size_t>(y) * rowBytes;
    // Starting at 3 makes each row fetch a new character, dropping the unused pairs of the
    // previous row's last one.
    int k = 3;
    int c = 0;
    for (int32_t x = 0; x < rowBytes * 8; x += 2) {
      if (k == 3) {
        c = static_cast<unsigned char>(text[next++]) - 32;
        k = 0;
      }
      // Only the low six bits of c are used, so a character outside 32 to 95 still yields some
      // pixels and is not reported.
      row[x / 8] |= static_cast<uint8_t>(swapPair(c >> (2 * k) & 3) << (6 - x % 8));
      ++k;
    }
  }
  return true;
}

std::string oMonoRowsToPSHex(const uint8_t* rows, int32_t rowBytes, int32_t width, int32_t height, bool zeros) {
  const int32_t used = (width + 7) / 8;
  // Width 10 leaves two pixels in the last byte, and 0xFF << 6 cut to a byte is 0xC0, which keeps
  // just those.
  const uint8_t lastMask = width % 8 ? static_cast<uint8_t>(0xFF << (8 - width % 8)) : 0xFF;
  std::string text(static_cast<size_t>(used) * 2 * std::max(height, 0), '0');
  char* out = text.data();
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t i = 0; i < used; ++i) {
      uint8_t b = rows[static_cast<size_t>(y) * rowBytes + i];
      // Masking comes before the inversion, so with zeros the bits beyond the width come out set.
      if (i == used - 1) b &= lastMask;
      out = putHexByte(out, zeros ? 255 - b : b);
    }
  }
  return text;
}

std::string oPixMap::savePSData(bool zeros) {
  uint8_t* pixels;
  int32_t rowBytes;
  get24Data(&pixels, &rowBytes);
  std::string text;
  if (isMonochrome(colorCap)) {
    text = oMonoRowsToPSHex(pixels, rowBytes, size.x, size.y, zeros);
  } else {
    const int step = occSizeByte(colorCap);
    const int red = occRedPos(colorCap), green = occGreenPos(colorCap), blue = occBluePos(colorCap);
    // Exclusive or with 255 equals 255 less the value: 0x20 becomes 0xDF.
    const uint8_t flip = zeros ? 255 : 0;
    text.assign(static_cast<size_t>(std::max(size.x, 0)) * 6 * std::max(size.y, 0), '0');
    char* out = text.data();
    for (int32_t y = 0; y < size.y; ++y) {
      const uint8_t* row = pixels + static_cast<size_t>(y) * rowBytes;
      for (int32_t x = 0; x < size.x; ++x) {
        const uint8_t* p = row + x * step;
        out = putHexByte(out, p[red] ^ flip);
        out = putHexByte(out, p[green] ^ flip);
        out = putHexByte(out, p[blue] ^ flip);
      }
    }
  }
  // Needed although nothing was written: it gives the surface its own layout back and drops the
  // hold.
  set24Data(pixels, false);
  return text;
}

mGWorld* mNewGWorldPixMap(oZone* pbounds, oColorConf colorCap, oCoord sixteenPoints) {
  if (pbounds->right - pbounds->left <= 0 || pbounds->bottom - pbounds->top <= 0) return nullptr;
  // Works on the caller's zone directly, so width, height and portzone below all come from the
  // limited sides.
  limitSide(&pbounds->left, &pbounds->right);
  limitSide(&pbounds->top, &pbounds->bottom);
  const int32_t width = pbounds->right - pbounds->left;
  const int32_t height = pbounds->bottom - pbounds->top;
  const oColorConf format = presentedFormat(colorCap);
  // The surface is asked for before the map object is made, so a failure leaves no half-made map
  // behind.
  oSurface* surface = newSurfaceFor(format, width, height);
  if (!surface) oError(kErrOutOfMemory);
  auto* map = new mGWorld;
  map->internalport = surface;
  map->colorCap = format;
  map->size = {width, height};
  map->portzone = *pbounds;
  map->clipzone = *pbounds;
  // Maps the zone's top left onto surface pixel (0, 0): left 100 gives the offset -100.
  map->offset = {-pbounds->left, -pbounds->top};
  map->foreground = oBlack;
  map->background = oWhite;
  map->sixteenPoints = sixteenPoints;
  map->onePoint = std::max(1, oOnePointOf(sixteenPoints));
  map->isPostScript = 0;
  return map;
}

// The resolution and the format stand in the opposite order in the two functions.
oPixMap* oNewPixMap(oZone* pbounds, oCoord sixteenPoints, oColorConf colorCap) {
  return mNewGWorldPixMap(pbounds, colorCap, sixteenPoints);
}
