// Equations of the MathType equation format (MTEF), as pictures carry
// them in their application comments: lines, characters with their
// embellishments, templates, piles and matrices; font and size records
// are passed over. Reading keeps within the data's length: data that
// ends too soon, nests deeper than 500 lines or holds a record the
// importer does not know is a format error.
#pragma once

#include <cstdint>

class eExpr;

constexpr int16_t kInfoMathTypeImport = 13163;
constexpr int16_t kErrMathTypeUnreadable = 13164;

// The equation of the len bytes of records at datain as a row. Message
// 13163 is shown first; when a record cannot be read or a character has
// no conversion, the row is empty and message 13164 is shown.
eExpr* MathTypeToTree(const uint8_t* datain, int32_t len);
