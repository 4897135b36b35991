// The clipboard filled as another program or a copy command fills it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "base/clipboard.h"
#include "base/memory.h"

// The bytes as the one kind the clipboard holds.
inline void PutOnClipboard(int32_t kind, const std::string& bytes) {
  ASSERT_TRUE(oStartToCopy());
  const auto size = static_cast<int32_t>(bytes.size());
  char* data = static_cast<char*>(oAllocMem(size));
  std::memcpy(data, bytes.data(), bytes.size());
  oSetClipboardText(data, size, kind, 0);
  if (size == 0) oDisposeMem(data);  // an empty block stays the caller's
  oFlushCopy();
}
