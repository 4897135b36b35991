/*
 * Sets up the process once, installing the headless back end before memory, maths and graphics,
 * and keeps the outcome, success or failure, for every later call.
 */
#include "benchruntime.h"

#include <cstdio>
#include <string>

#include "base/memory.h"
#include "base/reals.h"
#include "platform/desktop.h"
#include "platform/headless.h"
#include "platform/resources.h"

bool StartBenchRuntime() {
  static int state = 0;  // 0 not started, 1 ready, -1 failed
  if (state) return state > 0;
  state = -1;
  oInstallHeadlessBackend();
  mInitMemory();
  mInitMath();
  mInitGraphics();
  std::string error;
  if (!oOpenResourceFile(oResourceFolder() + "/Zelkovar.rsrc", &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return false;
  }
  state = 1;
  return true;
}
