// The colour quantiser of the animated GIFs: one true-colour image reduced
// to at most a given number of palette colours by merging the occupied
// cells of a 5:5:5 histogram pairwise at the least increase of squared
// error (red weighted 2.5), each cluster keeping its best partner, then
// mapped onto the palette with serpentine Floyd-Steinberg dithering whose
// error is limited to 20 a channel. Ties go to the lowest index, so the
// same image always gives the same palette and indexes. The tables come
// from oAllocMem; running out of memory raises its error.
#pragma once

#include <cstdint>

struct ColorMapObject;

struct CUBE {
  uint32_t r, g, b;  // channel sums, red as 2.5 times each value, truncated
  uint32_t pixel_count;
  uint32_t err;  // cost of merging with cc; all bits set when there is none
  int32_t cc;    // the best partner, a higher index
};

// What the cost of a merge takes of a cluster, in single precision, kept
// beside the table by index: its count, channel sums and means.
struct ClusterMoments {
  int32_t* pixels = nullptr;  // the count as a whole number
  float* count = nullptr;
  float* sum[3] = {};
  float* mean[3] = {};
};

class CQuantizer {
 public:
  CQuantizer(uint32_t maxColors, uint32_t bits);
  virtual ~CQuantizer();
  CQuantizer(const CQuantizer&) = delete;
  CQuantizer& operator=(const CQuantizer&) = delete;

  // Pixels of 24 bits (red, green, blue) or 32 (filler first) in rows of
  // rowBytes; the last argument plays no part. Answers 1.
  int32_t ProcessImage(int32_t width, int32_t height, int32_t bitsPerPixel, int32_t rowBytes,
                       const uint8_t* pixels, void* unused);
  // Puts the palette's entries at the front of the map's colours; their
  // number.
  int32_t GetColorTable(ColorMapObject* map) const;
  // The palette indexes of the last image, rows from the top.
  const uint8_t* GetOutputBuffer() const { return output_buffer; }
  int32_t GetColorCount() const { return tot_colors; }
  // Entry i as red, green, blue.
  void GetColor(int32_t i, uint8_t rgb[3]) const;

 private:
  void InitTable(int32_t width, int32_t height);
  void BuildTable(const uint8_t* pixels, int32_t width, int32_t height, int32_t bitsPerPixel, int32_t rowBytes);
  void ReduceTable(uint32_t target);
  void SetPalette();
  void QuantizeImage(const uint8_t* pixels, uint8_t* out, int32_t width, int32_t height, int32_t bitsPerPixel,
                     int32_t rowBytes);
  float MergeCost(int32_t i, int32_t j) const;
  // The costs of merging k with each cluster from from to to (not
  // included), in single precision, into scratch at their indexes.
  void CostsWith(int32_t k, int32_t from, int32_t to);
  void NoteMoments(int32_t k);
  void FindPartner(int32_t k);
  void UpdatePartnersOf(int32_t i);
  int32_t BestColor(int32_t r, int32_t g, int32_t b) const;
  void FillSquares();

  uint32_t m_nMaxColors;
  uint8_t palette[3][256] = {};
  CUBE* rgb_table = nullptr;
  ClusterMoments moments;
  float* scratch = nullptr;
  int32_t sqr_tbl[511] = {};
  int32_t* squares = sqr_tbl + 255;
  int32_t tot_colors = 0;
  int16_t* lookup = nullptr;
  int16_t* erowerr = nullptr;
  int16_t* orowerr = nullptr;
  uint8_t* range_tbl = nullptr;
  int8_t* dith_max_tbl = nullptr;
  uint8_t* output_buffer = nullptr;
};
