// The picture settings: the resolutions, in dots per inch, at which
// pictures are measured and at which PostScript output measures.
#pragma once

#include <cstdint>

extern int32_t PictureResolution;     // 72 at start
extern int32_t PostScriptResolution;  // 300 at start
