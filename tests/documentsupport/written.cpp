/*
 * Runs a writer against a memory stream, copies the text into a string and frees the stream's
 * buffer.
 */
#include "documentsupport/written.h"

#include "base/memory.h"
#include "notebook/textwriter.h"

std::string WrittenText(const std::function<void()>& write) {
  OpenMemoryStream();
  ArmNewLineMark();
  write();
  int32_t length;
  char* text = CloseMemoryStream(&length);
  std::string result(text, length);
  oDisposeMem(text);
  for (char& c : result)
    if (c == '\r') c = '\n';
  return result;
}
