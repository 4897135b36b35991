/*
 * Fills in the about box's version item and runs the box, following it with the acknowledgements
 * when it closes with status 2.
 */
#include "dialogs/about.h"

#include "base/crashreport.h"
#include "base/dialoghost.h"

namespace {
constexpr int16_t kAboutVersion = 3;
constexpr int32_t kStatusAcknowledgements = 2;
}  // namespace

void ShowVersion() { oSetDText(kAboutVersion, productVersion.c_str()); }

int32_t oDoAboutDialog() {
  AboutAnswers about{};
  const int32_t status = DoAboutDialog(&about);
  if (status == kStatusAcknowledgements) {
    AckAnswers ack{};
    DoAckDialog(&ack);
  }
  return status;
}
