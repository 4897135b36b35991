// Movies held in memory as QuickTime movie data (what the animation export
// writes, what the clipboard's video/quicktime holds), read through
// FFmpeg's demuxers and decoders: whether they can be read at all, and
// their frames one at a time as 0RGB pixels with the time each is shown.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// A movie that cannot be read: no movie, damaged data, or pixels of a
// form that cannot be shown; FFmpeg's own words go into the extra text.
constexpr int16_t kErrMovieUnreadable = 13407;

// One frame: its size, its pixels (a filler byte, red, green, blue; rows
// from the top), and when it is shown, from the movie's start.
struct oMovieFrame {
  int32_t width = 0, height = 0;
  std::vector<uint8_t> xrgb;
  int64_t atNanoseconds = 0;
};

struct oMovieReading;
struct oMovieReadingEnd {
  void operator()(oMovieReading* reading) const;
};
using oMovieReader = std::unique_ptr<oMovieReading, oMovieReadingEnd>;

// Whether the QuickTime demuxer and the decoders of the movies this
// program writes (qtrle, smc) are there.
bool oMovieDecodersPresent();
// Starts reading the movie data, which must outlive the reader; an
// unreadable movie raises kErrMovieUnreadable.
oMovieReader oOpenMovie(const uint8_t* bytes, size_t size);
// The next frame of the movie; false at its end. Damage on the way raises
// kErrMovieUnreadable.
bool oNextMovieFrame(oMovieReading* reading, oMovieFrame* frame);
