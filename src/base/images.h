// The program's small pictures by image number: bits 12 to 15 say the
// kind (0x1000 a 32 by 32 icon, 0x2000 one of the 16 by 16 icons of a
// small-icon list, picked by the low 4 bits, 0x3000 and 0x4000 a picture),
// the resource id is (number - 0x3000) / 16, truncated toward zero, plus
// 800.
#pragma once

#include <cstdint>

constexpr int32_t kIconImage = 0x1000;
constexpr int32_t kSmallIconImage = 0x2000;
constexpr int32_t kPictureImage = 0x3000;
constexpr int32_t kOtherPictureImage = 0x4000;

inline int32_t oImageKind(int32_t imageno) { return imageno & 0xF000; }
// The image number of a PICT of the resource file.
inline int32_t oPictureImageNumber(int16_t id) { return kPictureImage + 16 * (id - 800); }
// The resource id of an image number.
int16_t mImageResourceID(int32_t imageno);
// The size of an image: icons by their kind, pictures by their frame. An
// unknown kind or a missing picture fails a consistency check.
void oGetImageSize(int32_t imageno, int32_t* width, int32_t* height);
