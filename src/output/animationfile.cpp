#include "output/animationfile.h"

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "base/assert.h"
#include "base/breath.h"
#include "base/clipboard.h"
#include "base/error.h"
#include "base/filekinds.h"
#include "base/filename.h"
#include "base/fileops.h"
#include "base/memory.h"
#include "base/ostream.h"
#include "base/pixmap.h"
#include "base/zone.h"
#include "output/gifwriter.h"
#include "output/mngwriter.h"
#include "output/moviewriter.h"
#include "output/webpage.h"

namespace {
oAnimator* programWriter(int32_t kind) {
  switch (kind) {
    case kAnimationMNG: return new oMNGManager;
    case kAnimationGIF: return new oGifEncoder;
    default: return new oMovieWriter;
  }
}

oAnimatorFactory factory = programWriter;

// The open export: a writer of an MNG or GIF file, or the movie back end.
bool doingMOV = false;
oAnimator* movieMan = nullptr;
oFilename movieName;
int32_t movieKind = 0;
oZone movieZone = {};

// The open movie: its writer, the frames announced and those written.
oAnimator* movieWriter = nullptr;
int32_t nframes = 0;
int32_t frameno = 0;

constexpr const char* kPageTemplates[] = {
    nullptr,
    "<html>\n<title>Zelkovar Maker graphic animation file</title>\n<body>\n"
    "<embed type=\"video/x-mng\" src=\"%s\" width=\"%d\" height=\"%d\">\n</body></html>",
    nullptr,
    "<html>\n<title>Zelkovar Maker graphic animation file</title>\n<body>\n"
    "<img src=\"%s\" width=\"%d\" height=\"%d\">\n</body></html>",
};

// 60 over a whole number of ticks a frame, in whole frames a second up to
// 60 ticks; beyond, where they would be 0, the exact fraction.
float framesASecond(int32_t ticks) {
  return ticks > 60 ? 60.0f / static_cast<float>(ticks) : static_cast<float>(60 / ticks);
}

// An animated PNG or GIF: the speed rounded, 10 frames a second below
// half a tick.
int32_t roundedTicks(float speed) { return static_cast<int32_t>(speed + 0.5f); }
float animationRate(float speed) {
  const int32_t ticks = roundedTicks(speed);
  return ticks == 0 ? 10 : framesASecond(ticks);
}

// A movie: its whole ticks, 60 units a second below one tick.
float movieRate(float speed) {
  const auto ticks = static_cast<int32_t>(speed);
  return ticks == 0 ? 60 : framesASecond(ticks);
}

std::string message(int32_t n) {
  const char* text = oGetString(n);
  return text ? text : "";
}

// Asks for the file, proposing the named message; false when cancelled.
bool chooseFile(int32_t prompt, int32_t proposed, oFilename* chosen) {
  *chosen = oFilename();
  oConstructFilename(chosen, nullptr, message(proposed).c_str(), nullptr);
  return oSaveFileDialog(message(prompt).c_str(), chosen);
}

// Gives the writer its file, size and rate and begins it; false when it
// refuses a setting or fails to begin without an error of its own.
bool beginWriter(oAnimator* writer, const oFilename& file, const oZone& zone, float rate) {
  if (writer->SetFilename(&file) <= 0 || writer->SetSize(zone.right - zone.left, zone.bottom - zone.top) <= 0 ||
      writer->SetFramerate(rate) <= 0)
    return false;
  if (auto* gif = dynamic_cast<oGifEncoder*>(writer)) {
    if (gif->SetTargetColorCount(256) <= 0 || gif->SetCopyrt(message(kGIFComment).c_str()) <= 0) return false;
  }
  if (writer->Begin() > 0) return true;
  if (writer->errorCode != 0) oError(static_cast<int16_t>(writer->errorCode));
  return false;
}

// The kind's page: the file's name (its UTF-8 bytes percent-encoded for
// an address, then escaped for HTML) and the frame's size.
std::string animationPage(int32_t kind, std::string_view filename, int32_t width, int32_t height) {
  oASSERT(kind == kAnimationMNG || kind == kAnimationGIF);
  const std::string source = html_ize(escapedForAddress(filename));
  const int length = std::snprintf(nullptr, 0, kPageTemplates[kind], source.c_str(), width, height);
  std::string page(static_cast<size_t>(length), '\0');
  std::snprintf(page.data(), page.size() + 1, kPageTemplates[kind], source.c_str(), width, height);
  return page;
}

// The page beside the file: the file's whole name, then ".html", in the
// same folder, so that the pages of an animated PNG and a GIF of one name
// do not replace each other.
void writePage(int32_t kind, const oFilename& file, const oZone& zone) {
  const std::string name = oGetFriendlyFilename(file);
  oFilename page;
  oConstructFilename(&page, &file, name.c_str(), ".html");
  oOFileStream* stream = oNewOFileStream(&page, false);
  const int16_t code = oPROTECT(stream->putString(
      animationPage(kind, name, zone.right - zone.left, zone.bottom - zone.top).c_str()));
  if (code) {
    stream->abandon();
    oError(code);
  }
  stream->close();
}

// Finishes a writer and frees it; a Finish that fails without raising is
// an error of the frame data.
void finishWriter(std::unique_ptr<oAnimator> writer) {
  if (writer->Finish() <= 0) oError(writer->errorCode ? static_cast<int16_t>(writer->errorCode) : kErrAnimationFrame);
}

// The finished movie's bytes on the clipboard.
void putMovieOnClipboard(const oFilename& file) {
  FILE* in = oFileOpen(file, "rb");
  std::string bytes;
  char buffer[65536];
  for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, in)) > 0;) bytes.append(buffer, got);
  const bool failed = std::ferror(in) != 0;
  std::fclose(in);
  if (failed) oError(oSystemError(EIO));
  if (bytes.empty() || !oStartToCopy()) return;
  char* block = static_cast<char*>(oAllocMem(static_cast<int32_t>(bytes.size())));
  bytes.copy(block, bytes.size());
  oSetClipboardText(block, static_cast<int32_t>(bytes.size()), kClipMovie, 0);
  oFlushCopy();
}
}  // namespace

void oSetAnimatorFactory(oAnimatorFactory f) { factory = f ? f : programWriter; }

bool oOpenAnimationFile(int32_t kind, int32_t frames, const oZone* zone, float speed) {
  oASSERT(kind >= kAnimationMNG && kind <= kAnimationGIF);
  // No writer takes a frame without pixels, and no file is asked for.
  if (oEmptyZone(zone)) oError(kErrEmptyAnimationFrame);
  doingMOV = kind == kAnimationMovie;
  if (doingMOV) return mOpenAnimationFile(kind, frames, zone, speed);
  if (kind == kAnimationMNG && roundedTicks(speed) > 60) oError(kErrMNGTooSlow);
  if (!chooseFile(kSaveAnimationPrompt, kind == kAnimationMNG ? kAnimationMNGName : kAnimationGIFName, &movieName))
    return false;
  std::unique_ptr<oAnimator> writer(factory(kind));
  if (!beginWriter(writer.get(), movieName, *zone, animationRate(speed))) return false;
  movieKind = kind;
  movieZone = *zone;
  movieMan = writer.release();
  return true;
}

int32_t oSaveAnimationFrame(oPixMap* frame) {
  if (doingMOV) return mSaveAnimationFrame(frame);
  const int32_t result = movieMan->AddFrame(frame);
  // A frame the file could not take: the file's own error, when it has one.
  if (result <= 0 && movieMan->errorCode != 0) oError(static_cast<int16_t>(movieMan->errorCode));
  return result;
}

void oCloseAnimationFile(bool cancelled) {
  if (doingMOV) {
    doingMOV = false;
    mCloseAnimationFile(cancelled);
    return;
  }
  std::unique_ptr<oAnimator> writer(movieMan);
  movieMan = nullptr;
  if (cancelled) return;
  finishWriter(std::move(writer));
  writePage(movieKind, movieName, movieZone);
}

bool mOpenAnimationFile(int32_t kind, int32_t frames, const oZone* zone, float speed) {
  oASSERT(frames >= 1);
  oFilename file;
  if (!chooseFile(kSaveMoviePrompt, kMovieName, &file)) return false;
  std::unique_ptr<oAnimator> writer(factory(kind));
  if (!beginWriter(writer.get(), file, *zone, movieRate(speed))) return false;
  nframes = frames;
  frameno = 0;
  movieWriter = writer.release();
  return true;
}

int32_t mSaveAnimationFrame(oPixMap* frame) {
  oTakeABreath();
  const int32_t result = movieWriter->AddFrame(frame);
  ++frameno;
  return result;
}

void mCloseAnimationFile(bool cancelled) {
  std::unique_ptr<oAnimator> writer(movieWriter);
  movieWriter = nullptr;
  if (cancelled) return;
  oASSERT(frameno == nframes);
  const oFilename file = *writer->getFilename();
  finishWriter(std::move(writer));
  oSetFileType(file, 'q', 't');
  putMovieOnClipboard(file);
}

namespace {
void withPixMapCopyPixels(oPixMap* frame, oColorConf layout,
                          const std::function<void(uint8_t* pixels, int32_t rowBytes)>& use) {
  oZone zone = frame->portzone;
  std::unique_ptr<oPixMap> copy(oNewPixMap(&zone, frame->sixteenPoints, layout));
  // The copy lies over the frame's own zone: the frame goes at its place.
  copy->restorePix(zone.left, zone.top, frame);
  uint8_t* pixels = nullptr;
  int32_t rowBytes = 0;
  copy->get24Data(&pixels, &rowBytes);
  const int16_t raised = oPROTECT(use(pixels, rowBytes));
  copy->set24Data(pixels, false);
  oCheck(raised);
}
}  // namespace

// A colour frame's pixels are copied once, in the format a pixel map of the
// layout presents; a monochrome or purged frame goes through such a map.
void WithFrameCopyPixels(oPixMap* frame, oColorConf layout,
                         const std::function<void(uint8_t* pixels, int32_t rowBytes)>& use) {
  if (frame->isPurged() || !(frame->colorCap & occColor)) return withPixMapCopyPixels(frame, layout, use);
  const int32_t rowBytes = 4 * frame->size.x;
  std::unique_ptr<uint8_t, void (*)(uint8_t*)> copy(
      static_cast<uint8_t*>(oAllocMem(static_cast<int32_t>(static_cast<int64_t>(rowBytes) * frame->size.y))),
      [](uint8_t* block) { oDisposeMem(block); });
  oCopyPixMapPixels(frame, copy.get(), layout);
  use(copy.get(), rowBytes);
}
