// Dialog items whose own text (from the resource file) is a printf format
// that the set-up hook fills with what the dialog shows.
#pragma once

#include <cstdint>

// Fills the text of an item of the running dialog, used as a format, with
// the arguments, which must match its conversions.
void FormatDText(int16_t item, ...);
