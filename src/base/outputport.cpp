#include "base/outputport.h"

std::vector<oFontID> opsDocFonts;
