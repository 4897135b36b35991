/*
 * Sets up the screen values that drawing relies on, then windows, fonts and patterns in a fixed
 * order, and frees the font table and windows at the end. Depth and grey levels live in shared
 * globals, which a later depth check refreshes before calling the installed hook.
 */
#include "platform/desktop.h"

#include <glib.h>

#include "base/backend.h"
#include "base/breath.h"
#include "base/fonttable.h"
#include "base/port.h"
#include "base/trace.h"
#include "base/window.h"
#include "platform/fonts.h"
#include "platform/patterns.h"

namespace {
constexpr int32_t kCaretTicks = 32;

// Grey levels a colour screen shows, by the base-2 logarithm of its depth.
constexpr int32_t colorgrays[6] = {2, 3, 5, 12, 32, 255};

// The loop stops at 5, so the result fits the six-entry grey table. Depth 8 passes 2, 4 and 8,
// giving 3 and so 12 greys; depths 0 and 1 give 0, and 32 or more gives 5.
int32_t log2Floor(int32_t depth) {
  int32_t n = 0;
  while (n < 5 && (2 << n) <= depth) ++n;
  return n;
}

// The screen's depth and grey levels, and its resolution: one device unit
// a point whatever the screen's size.
void InitPixels() {
  oScreenDepth = oGetBackend().screenDepth();
  oScreenGrays = colorgrays[log2Floor(oScreenDepth)];
  oScreenResolution = 72;
  oScreenSixteenPoints = _DPI216PT(oScreenResolution);
  oScreenOnePoint = std::max(1, oOnePointOf(oScreenSixteenPoints));
  oTakeABreath();
}
}  // namespace

oZone oMainScreenZone() { return {0, 0, kHeadlessScreenWidth, kHeadlessScreenHeight, 0, 0}; }

int32_t oScreenGraysOfDepth(int32_t depth) { return colorgrays[log2Floor(depth)]; }

void mInitGraphics() {
  oTrace("mInitGraphics:at start");
  InitPixels();
  oTrace("mInitGraphics:at InitPixels");
  oInitWindows();
  oTrace("mInitGraphics:at oInitWindows");
  mInitFonts();
  oTrace("mInitGraphics:at mInitFonts");
  mInitPatTables();
  oTrace("mInitGraphics:at mInitPatTables");
}

void mExitGraphics() {
  oFreeFontTable();
  oFreeWindows();
}

namespace {
void keepPictures() {}
oPicturesInvalidHook picturesInvalid = keepPictures;
}  // namespace

void oSetPicturesInvalidHook(oPicturesInvalidHook hook) { picturesInvalid = hook ? hook : keepPictures; }

void mCheckScreenDepth() {
  const int32_t depth = oGetBackend().screenDepth();
  if (depth == oScreenDepth) return;
  oScreenDepth = depth;
  oScreenGrays = colorgrays[log2Floor(depth)];
  // The new depth and greys are already stored, so a hook that redraws works with them.
  picturesInvalid();
}

int32_t oCaretTicks() { return kCaretTicks; }

std::string oUserRealName() {
  const char* real = g_get_real_name();
  // GLib answers "Unknown" when it cannot determine the real name, so that word counts as no name.
  std::string name = real && std::string(real) != "Unknown" ? real : g_get_user_name();
  if (g_utf8_validate(name.c_str(), -1, nullptr)) return name;
  gchar* converted = g_locale_to_utf8(name.c_str(), -1, nullptr, nullptr, nullptr);
  name = converted ? converted : g_get_user_name();
  // The converted text is already copied into name, and g_free ignores the null of a failed
  // conversion.
  g_free(converted);
  return name;
}
