// Runners of the error dialog (803) and the information dialog (804).
#pragma once

struct mErrorAnswers;

// Each makes the widget of the drawing item into answers->DisplayPort,
// sets the dialog up (mErrorDialogInit), shows it through the dialog host
// with mErrorDialogAuxDraw as the painter of the drawing item until OK,
// deletes the widget and returns the dialog status (1). An error inside is
// raised again after the dialog is closed.
int DomErrorDialog(mErrorAnswers* answers);
int DomInfoDialog(mErrorAnswers* answers);
