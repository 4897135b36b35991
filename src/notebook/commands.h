// The notebook's commands that the menus call directly, and the notebook
// unit's flag of an open context menu. Without an active notebook the
// settings commands do nothing.
#pragma once

#include <cstdint>

// Set by the mouse dispatch when a press opens a context menu; the
// notebook's click handling and the scroll panes' tracking clear it and
// take the press as released.
extern uint8_t mCurrentContextMenu;

// Applies a changed settings record of the active notebook.
void PrefsChanged();
// The displayed digits and the property-icon mode (0, 2, 3 or 4) of the
// active notebook.
void DoSetPrecision(int32_t digits);
void DoShowIcons(int32_t mode);

void DoAutoSave();
void DoPrintPrefsDialog();
void DoShowPageBreaks();
void DoEditStarters();
// Comment text style n, text and background colours (0 to 255 each),
// and colours chosen with the colour wheel.
void SetComStyle(int32_t n);
void SetComColor(int32_t red, int32_t green, int32_t blue);
void SetComBGColor(int32_t red, int32_t green, int32_t blue);
void SetOtherComColor();
void SetOtherComBGColor();
// Whether the selection's first item is a comment.
bool SelectedComment();
// A style, colour or font code (0x60nn, 0x67nn, 0x6400) applied to the
// whole text of every comment among the selected props and their kids;
// 13330 when there is none.
void SetWholeCommentText(int32_t cmd);
void DoEnterKeyPrefs();
void DoShowSteps();
void FlipRulerMode();
// Dialog 850 about the active notebook (notebook/nbinfo.h).
void DoNotebookInfo();
void DoNotebookFontPrefs();
void DoCommentsDialog();
void DoChangePassword();
void DoUnlockPassword();
// Queues every unfounded conclusion to be derived again.
void DoReManipulateAll();
// Cut loose what rests on the selected props; turn the selected
// conclusions into assumptions (13273 with nothing selected, shown for each
// other prop); exchange the statements and derivations of two selected
// equations of one theory (13277; 13278 when one rests on the other).
void DoDeContingent();
void DoDeDependent();
void DoDivertCascade();
// The base names and next number of arbitrary constants (dialog 839;
// notebook/nbinfo.h).
void DoArbConDlg();
void DoNumIntPrefs();
void DoNewGraphPrefs();
void DoGraphSavingPrefs();
void DoGraphDialog();
void DoDownloadStarters();
