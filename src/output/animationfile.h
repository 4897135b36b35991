// The animation export: the graph's save-animation command opens it, hands
// it every frame and closes it. Kinds 1 MNG and 3 GIF ask for a file
// ("Save Animation") and, once the file is finished, write a small web
// page beside it; kind 2, a movie, goes to the movie back end
// (mOpenAnimationFile...), which asks for its own file ("Save Movie") and
// puts the finished movie on the clipboard too. The files are made by
// animation writers (oAnimator), which write beside the target and put
// their file in place only when finished, so a cancelled or failed export
// leaves the target as it was.
#pragma once

#include <cstdint>
#include <functional>

#include "base/pixmap.h"

class oFilename;
class oPixMap;
struct oZone;

enum : int32_t { kAnimationMNG = 1, kAnimationMovie = 2, kAnimationGIF = 3 };

// An MNG animation cannot hold fewer than one frame a second.
constexpr int16_t kErrMNGTooSlow = 13146;
// A frame zone with no pixel in it: nothing to write.
constexpr int16_t kErrEmptyAnimationFrame = 13440;
// A writer's frame that failed without an error of its own.
constexpr int16_t kErrAnimationFrame = 13155;

// The general messages of the export: the chooser's prompts, the names
// proposed and the comment a GIF file ends with.
constexpr int32_t kSaveAnimationPrompt = 740;
constexpr int32_t kSaveMoviePrompt = 741;
constexpr int32_t kAnimationMNGName = 742;
constexpr int32_t kAnimationGIFName = 743;
constexpr int32_t kMovieName = 744;
constexpr int32_t kGIFComment = 745;

// An animation writer. The operations that act answer a positive value on
// success and 0 or less on failure; a failing Begin, AddFrame or Finish
// may leave an error code in errorCode. Destroying a writer that was not
// finished leaves no file and the target untouched.
class oAnimator {
 public:
  int32_t errorCode = 0;

  virtual ~oAnimator() = default;
  virtual int32_t Begin() = 0;
  virtual int32_t Finish() = 0;
  virtual const oFilename* getFilename() = 0;
  virtual int32_t AddFrame(oPixMap* frame) = 0;
  virtual int32_t AddPause(int32_t milliseconds) = 0;
  virtual int32_t getWidth() = 0;
  virtual int32_t getHeight() = 0;
  virtual float getFramerate() = 0;
  virtual int32_t SetSize(int32_t width, int32_t height) = 0;
  virtual int32_t SetFramerate(float framesPerSecond) = 0;
  virtual int32_t SetFilename(const oFilename* name) = 0;
};

// Gives a writer the frame's pixels as 24-bit data (rows rowBytes apart)
// of a copy in the colour layout; the copy goes whatever `use` raises.
void WithFrameCopyPixels(oPixMap* frame, oColorConf layout,
                         const std::function<void(uint8_t* pixels, int32_t rowBytes)>& use);

// The one place writers are made, by kind; tests install their own.
using oAnimatorFactory = oAnimator* (*)(int32_t kind);
// Null puts the program's back: the MNG, GIF and movie writers.
void oSetAnimatorFactory(oAnimatorFactory factory);

// Opens the export; false when the person cancels the chooser or a writer
// refuses its settings. Errors (13146 for an MNG slower than a frame a
// second, the writer's own) are raised with nothing written.
bool oOpenAnimationFile(int32_t kind, int32_t frames, const oZone* zone, float speed);
// The writer's result for the frame: positive when it was taken. A frame
// refused with an error code in the writer raises that code.
int32_t oSaveAnimationFrame(oPixMap* frame);
// Finishes the file, or with cancelled drops it, the target untouched.
void oCloseAnimationFile(bool cancelled);

// The movie back end, with the same meanings. Its file's time scale is 60
// over the whole ticks of speed (60 below a tick), one unit a frame.
bool mOpenAnimationFile(int32_t kind, int32_t frames, const oZone* zone, float speed);
int32_t mSaveAnimationFrame(oPixMap* frame);
void mCloseAnimationFile(bool cancelled);
