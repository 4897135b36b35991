/*
 * Derives an image's resource id and size from its number, asking the back end only for pictures.
 */
#include "base/images.h"

#include "base/assert.h"
#include "base/backend.h"

// Image 0x3050 gives 80 / 16 + 800 = 805, and 0x4000 gives 4096 / 16 + 800 = 1056.
int16_t mImageResourceID(int32_t imageno) { return static_cast<int16_t>((imageno - kPictureImage) / 16 + 800); }

void oGetImageSize(int32_t imageno, int32_t* width, int32_t* height) {
  switch (oImageKind(imageno)) {
    case kSmallIconImage: *width = *height = 16; return;
    case kIconImage: *width = *height = 32; return;
    case kPictureImage:
    case kOtherPictureImage: {
      const bool found = oGetBackend().pictureSize(mImageResourceID(imageno), width, height);
      oASSERT(found && "the picture is in the resource file");
      return;
    }
    default: oASSERT(false && "an image number of a known kind");
  }
}
