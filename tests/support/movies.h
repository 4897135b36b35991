// Small movies for the tests of the movie reader and player, written by
// the ffmpeg program (an outside program) from raw frames.
#pragma once

#include <string>

class TempHome;

// A movie of 4 × 2 pixels of one colour (red, green, blue) but for the
// last, a grey that tells the frames apart (coders drop a frame that
// repeats the one before): 3 frames at 10 a second, coded by the ffmpeg
// program from raw frames with the coder and pixel form given.
std::string ThreeFrameMovie(const TempHome& home, const std::string& colour, const std::string& coder,
                            const std::string& pixels);
