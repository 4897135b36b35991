// The fatal-signal side of the crash reporter. On SIGSEGV, SIGBUS, SIGILL,
// SIGFPE, SIGABRT or SIGHUP the handler
//   1. puts the previous handlers back,
//   2. creates the crash log "<folder>/ZKError-XXXXXX.cr" exclusively
//      (mkstemps) and names it on the trace stream,
//   3. writes the header ("Fatal Error: Segment Violation:" for SIGSEGV,
//      "Program Terminating." for SIGABRT, else "Signal Intercepted: <n>")
//      and the stack listing of at most 100 frames into it,
//   4. starts the helper program (fork and exec, no shell) with the fixed
//      helper arguments followed by the crash log's path,
//   5. raises the signal again, so the program ends as the signal ends it.
// Everything the handler needs is prepared when it is installed, and it
// calls only async-signal-safe functions: sigaction, mkstemps (glibc's
// only opens with O_EXCL and draws its random letters from the kernel),
// write, close, _Fork, setsid, execve, raise, plus backtrace, whose one
// unsafe step (loading the unwinder) is done at installation.
//
// Listing lines: "<image>+0x<offset> [0x<address>]" with the offset from
// the image's load address, or "--unknown-- [0x<address>]" for an address
// outside the images loaded at installation. Naming the nearest symbol
// would take the dynamic loader's lock, so it is left to addr2line.
#pragma once

#include "base/backend.h"

// Installs (or installs again with new settings, oCrashHandlerSettings of
// base/backend.h) the handler of the six signals, keeping the handlers that
// were in force.
void oInstallCrashHandler(const oCrashHandlerSettings& settings);
