// Numbered errors and nested error frames.
//
// An error is a 16-bit signed code: negative codes are system status codes,
// small positive ones C library error numbers, the program's own start at
// 13000. Raising an error throws oErrorException; a protected region
// (oProtect) is one error frame and receives the code. At most 20 frames are
// open at once; opening a 21st raises 13129 to the innermost open frame.
#pragma once

#include <cstdint>
#include <exception>
#include <new>
#include <utility>

#include "base/assert.h"

class oGraphPort;
struct oZone;

// Well-known codes.
enum : int16_t {
  kErrNotFound = -43,
  kErrOutOfMemory = -108,
  kErrInterrupted = 13091,
  kErrNoText = 13092,
  kErrMemoryLow = 13097,
  kErrPrintFailed = 13122,
  kErrPageTooSmall = 13123,
  kErrTooManyFrames = 13129,
  kErrUnimplemented = 13134,
  kErrBadStreamData = 13136,
  kErrReserveGone = 13140,
  kErrNotANumber = 13172,
  kErrTooManyOperands = 13175,
  kErrTooDeep = 13176,
};

constexpr int16_t kMaxErrorFrames = 20;
constexpr int16_t kErrorTextBase = 10000;
constexpr int16_t kGeneralTextBase = 256;

// What a raise carries to the frame that receives it.
struct oErrorException {
  int16_t code;
};

// Number of open frames.
extern int16_t ErrorCount;

// Extra-drawing hook of the next error dialog (null when none).
using oErrorAuxProc = void (*)(oGraphPort* port, oZone* zone);
extern oErrorAuxProc oErrorAux;
// Release of what the extra item holds, run once by oDropError and then
// cleared (null when there is nothing to release).
using oErrorDropProc = void (*)();
extern oErrorDropProc oErrorDrop;

[[noreturn]] void oError(int16_t code);
inline void oCheck(int16_t code) {
  if (code != 0) oError(code);
}
void oDropError();
[[noreturn]] void oUnimplemented();

// Frames. mNewErrFrame opens the next frame (raising 13129 when 20 are
// open); _oEndCatchError closes the innermost at the normal end of a region.
void mNewErrFrame();
void _oEndCatchError(const char* file, unsigned line);
int16_t mCat(int16_t code, const char* file, unsigned line);
void mExitError();
void mErrorCountCheckup(int16_t count);
void mResetErrorCount();

// Source position of the last region that opened or caught through mCat.
struct oCatchPosition {
  const char* file;
  unsigned line;
};
oCatchPosition mLastCatchPosition();

// Runs body as one protected region and returns 0 after its normal end, or
// the code of the error that ended it. The frame is closed either way; the
// caller handles a non-zero code with oDropError() or passes it on with
// oCheck(code).
template <class Body>
int16_t oProtect(const char* file, unsigned line, Body&& body) {
  mNewErrFrame();
  const int16_t outer = ErrorCount - 1;
  try {
    std::forward<Body>(body)();
  } catch (const oErrorException& e) {
    ErrorCount = outer;
    return mCat(e.code, file, line);
  } catch (const std::bad_alloc&) {
    ErrorCount = outer;
    return mCat(kErrOutOfMemory, file, line);
  }
  _oEndCatchError(file, line);
  return mCat(0, file, line);
}

#define oPROTECT(...) oProtect(__FILE__, __LINE__, [&]() { __VA_ARGS__; })

// Numbered texts: text n of a family is entry n mod 32 (rounded toward minus
// infinity) of string list base + floor(n / 32). The result lives in a shared
// buffer valid until the next lookup; null when there is no such text.
const char* GetOneString(int16_t id, int16_t base);
const char* oGetString(int32_t n);
// Error text of a code, or text 13092 formatted with the code.
const char* oErrorString(int16_t code);
