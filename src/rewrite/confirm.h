// The large-result question (dialog 820), which expanding, factoring and
// partial fractions put before they make a very large result.
#pragma once

#include <cstdint>

struct Obj;

// The items of the large-result question (dialog 820).
enum : int16_t {
  kBigResultGoOnItem = 1,
  kBigResultStopItem = 2,
  kBigResultThirdItem = 3,
  kBigResultExprItem = 4,
  kBigResultDontAskItem = 6,
};

// Set-up of dialog 820: item 3 is enabled only when the caller offers the
// third choice.
void InitBigExpandDialog();

// Asks whether to go on with a large result, shown by expr (kept; may be
// null): 1 go on, 0 stop, 2 the third choice (offered when numoption is
// set). A non-zero answer that *pflag remembers is given without asking;
// so is "go on" when the user asked not to be asked again about large
// expansions (ExpandBigThings), since it is the same question; otherwise
// the program beeps and asks, and *pflag keeps the answer when the user
// ticks the do-not-ask-again box. Every answer, asked or remembered, is
// recorded for the step at work (BigExpandAnswerBits); while a step is
// replayed the recorded answers are given without asking.
int AskConfirmation(Obj** expr, uint8_t* pflag, uint8_t numoption);
// Whether AskConfirmation would put the question (no answer remembered,
// no replay), so that the caller prepares the expression to show.
bool NeedConfirmation(const uint8_t* pflag);
