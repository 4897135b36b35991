#include "output/animationfile.h"

#include "base/error.h"
#include "base/zone.h"

namespace {


class UnavailableWriter final : public oAnimationWriter {
 public:
  bool open(int32_t, int32_t, const oZone&, float) override { oError(kErrUnimplemented); }
  void saveFrame(oPixMap*) override {}
  void close(bool) override {}
};

UnavailableWriter unavailable;
oAnimationWriter* writer = &unavailable;
}  // namespace

void oSetAnimationWriter(oAnimationWriter* w) { writer = w ? w : &unavailable; }

bool oOpenAnimationFile(int32_t format, int32_t frames, const oZone* zone, float ticksPerFrame) {
  return writer->open(format, frames, *zone, ticksPerFrame);
}

void oSaveAnimationFrame(oPixMap* frame) { writer->saveFrame(frame); }

void oCloseAnimationFile(bool cancelled) { writer->close(cancelled); }
