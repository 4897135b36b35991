/*
 * Counts the open error frames, raises numbered errors as exceptions and looks up their texts. A
 * frame opened by mNewErrFrame is closed by oError just before it throws, or by _oEndCatchError at
 * the normal end, so ErrorCount follows the nesting of protected regions. Texts come from the back
 * end's string lists and are returned in static buffers.
 */
#include "base/error.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "base/backend.h"

int16_t ErrorCount = 0;
oErrorAuxProc oErrorAux = nullptr;
oErrorDropProc oErrorDrop = nullptr;

namespace {
oCatchPosition lastCatch = {"", 0};
char textBuffer[256];
char formattedBuffer[80];

// floor(id / 32) and the entry within that list, for negative ids too.
int16_t listOffset(int16_t id) { return static_cast<int16_t>(id >= 0 ? id / 32 : -((-id + 31) / 32)); }

// Writes format with its first integer conversion (%d, %i or %ld) replaced
// by code and "%%" by "%"; other conversions are copied as they stand, so a
// text from the resource file can never read arguments that are not there.
void formatWithCode(char* out, size_t size, const char* format, int code) {
  // With code 7, "Error %d, 100%%, %s" becomes "Error 7, 100%, %s".
  std::string result;
  bool used = false;
  for (const char* p = format; *p; ++p) {
    if (*p != '%') {
      result += *p;
      continue;
    }
    if (p[1] == '%') {
      result += '%';
      ++p;
    } else if (!used && (p[1] == 'd' || p[1] == 'i')) {
      result += std::to_string(code);
      used = true;
      ++p;
    } else if (!used && p[1] == 'l' && p[2] == 'd') {
      result += std::to_string(code);
      used = true;
      p += 2;
    } else {
      result += '%';
    }
  }
  std::snprintf(out, size, "%s", result.c_str());
}
}  // namespace

void oError(int16_t code) {
  if (ErrorCount <= 0) {
    oErrorAux = nullptr;
    oASSERT(ErrorCount > 0 && "error raised with no error frame open");
  }
  // The frame that receives the error counts as closed before its handler runs, so a new error
  // raised there goes to the next frame out.
  --ErrorCount;
  throw oErrorException{code};
}

void oDropError() {
  oErrorAux = nullptr;
  if (oErrorDropProc release = oErrorDrop) {
    // Cleared before the call, so a nested oDropError cannot run the same release twice.
    oErrorDrop = nullptr;
    release();
  }
}

void oUnimplemented() { oError(kErrUnimplemented); }

void mNewErrFrame() {
  // Raised before the new frame is counted: the count drops from 20 to 19 and the innermost open
  // frame takes the error.
  if (ErrorCount >= kMaxErrorFrames) oError(kErrTooManyFrames);
  ++ErrorCount;
}

void _oEndCatchError(const char* file, unsigned line) {
  if (ErrorCount <= 0) {
    oErrorAux = nullptr;
    oAssertionFailed(file, line, "ErrorCount > 0");
  }
  --ErrorCount;
}

int16_t mCat(int16_t code, const char* file, unsigned line) {
  // Keeps the file pointer, not a copy, so it must stay valid as __FILE__ does.
  lastCatch = {file, line};
  return code;
}

oCatchPosition mLastCatchPosition() { return lastCatch; }

void mExitError() { oASSERT(ErrorCount == 0); }

void mErrorCountCheckup(int16_t count) { oASSERT(ErrorCount == count); }

void mResetErrorCount() { ErrorCount = 0; }

const char* GetOneString(int16_t id, int16_t base) {
  // For id -43 and base 10000 the list is -2 and the entry -43 + 64 = 21, read from string list
  // 9998.
  const int16_t list = listOffset(id);
  const int entry = id - 32 * list;
  const std::vector<std::string>* strings = oGetBackend().stringList(static_cast<int16_t>(base + list));
  if (!strings || entry >= static_cast<int>(strings->size())) return nullptr;
  std::snprintf(textBuffer, sizeof textBuffer, "%s", (*strings)[entry].c_str());
  return textBuffer;
}

const char* oGetString(int32_t n) { return GetOneString(static_cast<int16_t>(n), kGeneralTextBase); }

const char* oErrorString(int16_t code) {
  const char* own = GetOneString(code, kErrorTextBase);
  // An empty entry counts as having no text, so the code is formatted into the general one.
  if (own && *own) return own;
  const char* format = GetOneString(kErrNoText, kErrorTextBase);
  formatWithCode(formattedBuffer, sizeof formattedBuffer, format ? format : "Error %d", code);
  return formattedBuffer;
}
