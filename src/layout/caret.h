// The caret of the active view: the blinking mark of an empty or caret
// selection.
#pragma once

// Removes the caret's blink region, erasing the caret first when it is
// shown.
void ResetBlink();
