#include "output/quantizer.h"

#include <gif_lib.h>

#include <cstring>
#include <utility>

#include "base/memory.h"

namespace {
constexpr int32_t kCells = 32768;
constexpr uint32_t kNoPartner = 0xFFFFFFFF;
constexpr int32_t kDitherLimit = 20;
constexpr int32_t kBestColorBound = 200000;

int32_t cellOf(int32_t r, int32_t g, int32_t b) { return ((r & 0xF8) << 7) + ((g & 0xF8) << 2) + (b >> 3); }

template <class T>
T* allocTable(size_t count) {
  return static_cast<T*>(oAllocMem(static_cast<int32_t>(count * sizeof(T))));
}

template <class T>
void freeTable(T*& table) {
  if (table) oDisposeMem(table);
  table = nullptr;
}

// Squared distance of two means in single precision.
float squaredFrom(float a, float b) { return (a - b) * (a - b); }
}  // namespace

CQuantizer::CQuantizer(uint32_t maxColors, uint32_t) : m_nMaxColors(maxColors) {
  rgb_table = allocTable<CUBE>(kCells);
  std::memset(rgb_table, 0, kCells * sizeof(CUBE));
  moments.pixels = allocTable<int32_t>(kCells);
  moments.count = allocTable<float>(kCells);
  for (int32_t c = 0; c < 3; ++c) {
    moments.sum[c] = allocTable<float>(kCells);
    moments.mean[c] = allocTable<float>(kCells);
  }
  scratch = allocTable<float>(kCells);
  FillSquares();
}

CQuantizer::~CQuantizer() {
  freeTable(rgb_table);
  freeTable(moments.pixels);
  freeTable(moments.count);
  for (int32_t c = 0; c < 3; ++c) {
    freeTable(moments.sum[c]);
    freeTable(moments.mean[c]);
  }
  freeTable(scratch);
  freeTable(lookup);
  freeTable(erowerr);
  freeTable(orowerr);
  freeTable(range_tbl);
  freeTable(dith_max_tbl);
  freeTable(output_buffer);
}

void CQuantizer::FillSquares() {
  for (int32_t d = -255; d <= 255; ++d) squares[d] = d * d;
}

int32_t CQuantizer::ProcessImage(int32_t width, int32_t height, int32_t bitsPerPixel, int32_t rowBytes,
                                 const uint8_t* pixels, void*) {
  InitTable(width, height);
  BuildTable(pixels, width, height, bitsPerPixel, rowBytes);
  ReduceTable(m_nMaxColors);
  SetPalette();
  QuantizeImage(pixels, output_buffer, width, height, bitsPerPixel, rowBytes);
  return 1;
}

void CQuantizer::InitTable(int32_t width, int32_t height) {
  freeTable(output_buffer);
  output_buffer = allocTable<uint8_t>(static_cast<size_t>(width) * height);
  freeTable(lookup);
  lookup = allocTable<int16_t>(kCells);
  std::memset(rgb_table, 0, kCells * sizeof(CUBE));
  tot_colors = 0;
  FillSquares();
}

void CQuantizer::BuildTable(const uint8_t* pixels, int32_t width, int32_t height, int32_t bitsPerPixel,
                            int32_t rowBytes) {
  const int32_t step = bitsPerPixel / 8, skip = bitsPerPixel == 32 ? 1 : 0;
  // A run of equal pixels is added to its cell at once.
  const uint8_t* run = nullptr;
  uint32_t length = 0;
  const auto addRun = [&] {
    CUBE& cell = rgb_table[cellOf(run[0], run[1], run[2])];
    cell.r += length * static_cast<uint32_t>(run[0] * 2.5);
    cell.g += length * run[1];
    cell.b += length * run[2];
    cell.pixel_count += length;
  };
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* p = pixels + static_cast<ptrdiff_t>(y) * rowBytes + skip;
    for (int32_t x = 0; x < width; ++x, p += step) {
      if (run && p[0] == run[0] && p[1] == run[1] && p[2] == run[2]) {
        ++length;
        continue;
      }
      if (run) addRun();
      run = p;
      length = 1;
    }
  }
  if (run) addRun();
  for (int32_t i = 0; i < kCells; ++i)
    if (rgb_table[i].pixel_count) rgb_table[tot_colors++] = rgb_table[i];
  for (int32_t k = 0; k < tot_colors; ++k) NoteMoments(k);
}

void CQuantizer::NoteMoments(int32_t k) {
  const CUBE& cell = rgb_table[k];
  const float n = static_cast<float>(cell.pixel_count);
  moments.pixels[k] = static_cast<int32_t>(cell.pixel_count);
  moments.count[k] = n;
  const uint32_t sums[3] = {cell.r, cell.g, cell.b};
  for (int32_t c = 0; c < 3; ++c) {
    moments.sum[c][k] = static_cast<float>(sums[c]);
    moments.mean[c][k] = (moments.sum[c][k] + n / 2) / n;
  }
}

// The cost of merging two clusters in single precision: the increase of
// squared error, each channel's mean rounded as the merged cluster's
// would be. It is the same taken either way round: its sums and products
// are the same in either order.
float CQuantizer::MergeCost(int32_t i, int32_t j) const {
  const float na = moments.count[i], nb = moments.count[j];
  const uint32_t n = rgb_table[i].pixel_count + rgb_table[j].pixel_count;
  const float nf = static_cast<float>(n), half = static_cast<float>(n / 2);
  float costA = 0, costB = 0;
  for (int32_t c = 0; c < 3; ++c) {
    const float merged = (moments.sum[c][i] + moments.sum[c][j] + half) / nf;
    costA += squaredFrom(moments.mean[c][i], merged);
    costB += squaredFrom(moments.mean[c][j], merged);
  }
  return na * costA + nb * costB;
}

// MergeCost of k and each cluster of a row, four pairs at a time in the
// processor's vector registers: the same single-precision operations in
// the same order give the same values. A count stays below 2^31, so it
// converts as a signed number exactly. The callers turn each cost into a
// whole number one by one (truncated, as a scalar conversion makes it).
void CQuantizer::CostsWith(int32_t k, int32_t from, int32_t to) {
  using Floats = float __attribute__((vector_size(16)));
  using Counts = int32_t __attribute__((vector_size(16)));
  const auto load = [](const auto* from, auto* to) { std::memcpy(to, from, sizeof *to); };
  const int32_t countK = moments.pixels[k];
  const float na = moments.count[k];
  const float sk[3] = {moments.sum[0][k], moments.sum[1][k], moments.sum[2][k]};
  const float mk[3] = {moments.mean[0][k], moments.mean[1][k], moments.mean[2][k]};
  const auto squared = [](Floats d) { return d * d; };
  int32_t j = from;
  for (; j + 4 <= to; j += 4) {
    Counts pixels;
    load(moments.pixels + j, &pixels);
    const Counts n = countK + pixels;
    const Floats nf = __builtin_convertvector(n, Floats), half = __builtin_convertvector(n / 2, Floats);
    Floats costA = {0, 0, 0, 0}, costB = {0, 0, 0, 0};
    for (int32_t c = 0; c < 3; ++c) {
      Floats sum, mean;
      load(moments.sum[c] + j, &sum);
      load(moments.mean[c] + j, &mean);
      const Floats merged = (sk[c] + sum + half) / nf;
      costA += squared(mk[c] - merged);
      costB += squared(mean - merged);
    }
    Floats count;
    load(moments.count + j, &count);
    const Floats cost = na * costA + count * costB;
    std::memcpy(scratch + j, &cost, sizeof cost);
  }
  for (; j < to; ++j) scratch[j] = MergeCost(k, j);
}

void CQuantizer::FindPartner(int32_t k) {
  rgb_table[k].err = kNoPartner;
  rgb_table[k].cc = tot_colors;
  CostsWith(k, k + 1, tot_colors);
  for (int32_t j = k + 1; j < tot_colors; ++j) {
    const uint32_t cost = static_cast<uint32_t>(scratch[j]);
    if (cost < rgb_table[k].err) {
      rgb_table[k].err = cost;
      rgb_table[k].cc = j;
    }
  }
}

// Cluster i changed: its own partner, those below that pointed at it, and
// those below for which it is now the better partner.
void CQuantizer::UpdatePartnersOf(int32_t i) {
  FindPartner(i);
  for (int32_t k = 0; k < i; ++k)
    if (rgb_table[k].cc == i) FindPartner(k);
  CostsWith(i, 0, i);
  for (int32_t k = 0; k < i; ++k) {
    const uint32_t cost = static_cast<uint32_t>(scratch[k]);
    if (cost < rgb_table[k].err) {
      rgb_table[k].err = cost;
      rgb_table[k].cc = i;
    }
  }
}

void CQuantizer::ReduceTable(uint32_t target) {
  for (int32_t i = 0; i < tot_colors; ++i) FindPartner(i);
  while (static_cast<uint32_t>(tot_colors) > target) {
    int32_t i = -1;
    for (int32_t k = 0; k < tot_colors; ++k)
      if (rgb_table[k].err != kNoPartner && (i < 0 || rgb_table[k].err < rgb_table[i].err)) i = k;
    if (i < 0) break;
    const int32_t j = rgb_table[i].cc;
    rgb_table[j].r += rgb_table[i].r;
    rgb_table[j].g += rgb_table[i].g;
    rgb_table[j].b += rgb_table[i].b;
    rgb_table[j].pixel_count += rgb_table[i].pixel_count;
    NoteMoments(j);
    --tot_colors;
    rgb_table[i] = rgb_table[tot_colors];
    NoteMoments(i);
    if (tot_colors > 0) {
      rgb_table[tot_colors - 1].err = kNoPartner;
      rgb_table[tot_colors - 1].cc = tot_colors;
    }
    for (int32_t k = 0; k < i; ++k)
      if (rgb_table[k].cc == tot_colors) rgb_table[k].cc = i;
    for (int32_t k = i + 1; k < tot_colors; ++k)
      if (rgb_table[k].cc == tot_colors) FindPartner(k);
    UpdatePartnersOf(i);
    if (j != tot_colors) UpdatePartnersOf(j);
  }
}

void CQuantizer::SetPalette() {
  for (int32_t i = 0; i < tot_colors; ++i) {
    const CUBE& c = rgb_table[i];
    const uint32_t n = c.pixel_count, half = n / 2;
    palette[0][i] = static_cast<uint8_t>((c.r * 0.4 + half) / n);
    palette[1][i] = static_cast<uint8_t>((c.g + half) / n);
    palette[2][i] = static_cast<uint8_t>((c.b + half) / n);
  }
}

int32_t CQuantizer::BestColor(int32_t r, int32_t g, int32_t b) const {
  int32_t best = 0, bound = kBestColorBound;
  for (int32_t i = 0; i < tot_colors; ++i) {
    const int32_t d = squares[palette[0][i] - r] + squares[palette[1][i] - g] + squares[palette[2][i] - b];
    if (d < bound) {
      bound = d;
      best = i;
    }
  }
  return best;
}

void CQuantizer::QuantizeImage(const uint8_t* pixels, uint8_t* out, int32_t width, int32_t height,
                               int32_t bitsPerPixel, int32_t rowBytes) {
  const size_t errorEntries = 3 * static_cast<size_t>(width) + 6;
  freeTable(erowerr);
  freeTable(orowerr);
  freeTable(range_tbl);
  freeTable(dith_max_tbl);
  erowerr = allocTable<int16_t>(errorEntries);
  orowerr = allocTable<int16_t>(errorEntries);
  range_tbl = allocTable<uint8_t>(768);
  dith_max_tbl = allocTable<int8_t>(512);
  for (int32_t v = -256; v < 512; ++v) range_tbl[v + 256] = static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
  for (int32_t e = -256; e < 256; ++e)
    dith_max_tbl[e + 256] = static_cast<int8_t>(e < -kDitherLimit ? -kDitherLimit : e > kDitherLimit ? kDitherLimit : e);
  std::memset(erowerr, 0, errorEntries * sizeof(int16_t));
  std::memset(lookup, 0xFF, kCells * sizeof(int16_t));

  const int32_t step = bitsPerPixel / 8, skip = bitsPerPixel == 32 ? 1 : 0;
  int16_t* current = erowerr;
  int16_t* next = orowerr;
  // Entry of processing position p (-1 .. width) of a row, channel c.
  auto at = [](int16_t* row, int32_t p, int32_t c) -> int16_t& { return row[3 * (p + 1) + c]; };
  // The last dithered value, its entry and its error: runs of equal values
  // skip the look-up. The channel loops are unrolled so that their values
  // stay in registers.
  int32_t lastValue = -1, lastChosen = 0, lastError[3] = {};
  for (int32_t y = 0; y < height; ++y) {
    const bool rightToLeft = y % 2 == 1;
    const uint8_t* source = pixels + static_cast<ptrdiff_t>(y) * rowBytes + skip;
    uint8_t* target = out + static_cast<ptrdiff_t>(y) * width;
    // The error reaching the pixel from the left in processing order, and
    // the two entries of the next row the following pixels still add to.
    int32_t carried[3], pendingNear[3] = {}, pendingFar[3] = {};
#pragma GCC unroll 3
    for (int32_t c = 0; c < 3; ++c) carried[c] = at(current, 0, c);
    for (int32_t p = 0; p < width; ++p) {
      const int32_t x = rightToLeft ? width - 1 - p : p;
      const uint8_t* pixel = source + static_cast<ptrdiff_t>(x) * step;
      int32_t value[3];
#pragma GCC unroll 3
      for (int32_t c = 0; c < 3; ++c) value[c] = range_tbl[256 + pixel[c] + ((carried[c] + 8) >> 4)];
      const int32_t packed = value[0] << 16 | value[1] << 8 | value[2];
      if (packed != lastValue) {
        int16_t& chosen = lookup[cellOf(value[0], value[1], value[2])];
        if (chosen < 0) chosen = static_cast<int16_t>(BestColor(value[0], value[1], value[2]));
        lastValue = packed;
        lastChosen = chosen;
#pragma GCC unroll 3
        for (int32_t c = 0; c < 3; ++c) lastError[c] = dith_max_tbl[256 + value[c] - palette[c][chosen]];
      }
      target[x] = static_cast<uint8_t>(lastChosen);
      // Seven sixteenths go right; the pixel below and left gets 3, below
      // 5 and below right 1, in the next row's order.
      const int32_t q = width - 1 - p;
#pragma GCC unroll 3
      for (int32_t c = 0; c < 3; ++c) {
        const int32_t e = lastError[c];
        at(next, q + 1, c) = static_cast<int16_t>(pendingFar[c] + 3 * e);
        pendingFar[c] = pendingNear[c] + 5 * e;
        pendingNear[c] = e;
        if (p + 1 < width) carried[c] = at(current, p + 1, c) + 7 * e;
      }
    }
    for (int32_t c = 0; c < 3; ++c) {
      at(next, 0, c) = static_cast<int16_t>(pendingFar[c]);
      at(next, -1, c) = static_cast<int16_t>(pendingNear[c]);
    }
    std::swap(current, next);
  }
}

int32_t CQuantizer::GetColorTable(ColorMapObject* map) const {
  for (int32_t i = 0; i < tot_colors; ++i) {
    map->Colors[i].Red = palette[0][i];
    map->Colors[i].Green = palette[1][i];
    map->Colors[i].Blue = palette[2][i];
  }
  return tot_colors;
}

void CQuantizer::GetColor(int32_t i, uint8_t rgb[3]) const {
  for (int32_t c = 0; c < 3; ++c) rgb[c] = palette[c][i];
}
