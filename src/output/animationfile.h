// The animation writer the animation export hands its frames to: it asks
// for a file and writes the frames in a format (1 MNG, 2 a movie, 3 GIF).
// The program's writers are installed with oSetAnimationWriter; without
// one, opening reports that the export is not available (13134).
#pragma once

#include <cstdint>

class oPixMap;
struct oZone;

class oAnimationWriter {
 public:
  virtual ~oAnimationWriter() = default;
  // False when the person cancels or the file cannot be opened.
  virtual bool open(int32_t format, int32_t frames, const oZone& zone, float ticksPerFrame) = 0;
  virtual void saveFrame(oPixMap* frame) = 0;
  // With cancelled the file is removed instead of finished.
  virtual void close(bool cancelled) = 0;
};

// Null puts the default back.
void oSetAnimationWriter(oAnimationWriter* writer);
bool oOpenAnimationFile(int32_t format, int32_t frames, const oZone* zone, float ticksPerFrame);
void oSaveAnimationFrame(oPixMap* frame);
void oCloseAnimationFile(bool cancelled);
