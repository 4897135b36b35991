// Tests of the watch over free memory, with a fake free-memory figure.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/error.h"
#include "base/memory.h"
#include "platform/sysmem.h"
#include "support/runtime.h"

class MemoryWatch : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    setFree(10'000'000);
    allocateAndFree(15001);  // a measurement: the counter starts from zero
  }

  void setFree(int64_t bytes) { oSetFakeFreeMemory(bytes); }

  // One block large enough to make the watch measure.
  int16_t allocateAndFree(int32_t size) {
    return oPROTECT(oDisposeMem(oAllocMem(size)));
  }

  size_t warnings() const {
    size_t n = 0;
    for (const auto& m : dialogs.messages) n += m.dialogId == 803;
    return n;
  }
};
