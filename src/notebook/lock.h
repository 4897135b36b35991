// The password lock of a notebook. A notebook with a password is saved with
// its settings, props and contingency records in a scrambled section
// (notebook/scramble.h) whose random key opens it; the section starts with
// the password's verifier (a salted, slow hash). A notebook opened from
// such a document is locked: it cannot be saved, copied from or have its
// lock marks changed until the password is typed again. Documents of
// earlier programs have no verifier: their key is a hash of the password.
// The Set and Unlock commands (DoChangePassword, DoUnlockPassword of
// notebook/commands.h) ask for the password with the dialogs 844 and 845.
#pragma once

#include <cstdint>

class Notebook;

// The key of a section without a verifier (0 for the empty password).
int32_t HashToKey(const char* password);
// Raises 13350 when the notebook (the active one when null) is locked.
void CheckForEnkryptedNotebook(Notebook* nb);
// Gives the notebook the password, or none for the empty one (13352, else
// 13351 is shown); the password's bytes are wiped.
void SetNotebookPassword(Notebook* nb, char* password);
// Unlocks the notebook when the password is its own (13353 shown, and a
// section of an earlier program gets a verifier and a new key), else
// locks it and shows 13354; the password's bytes are wiped.
bool UnlockNotebook(Notebook* nb, char* password);
// Asks for the password of the locked notebook (dialog 845) and unlocks
// it when it is the notebook's own (UnlockNotebook); false when the dialog
// was cancelled or the password was not its own.
bool AskToUnlock(Notebook* nb);
// Takes the verifier a locked section of a document holds; 13136 for a
// text that is no verifier, 13471 for one whose cost (memory, passes,
// lanes) is not the one this program writes.
void SetPasswordVerifier(Notebook* nb, const char* verifier);
// The section of a notebook with a password, in place of the settings,
// props and contingency records: "~k" key " ?" LF, then through the
// scrambling stream "~K" verifier LF, what write writes, and "~k0 ?" LF.
void WriteLockedSection(Notebook* nb, void (*write)(Notebook* nb));
