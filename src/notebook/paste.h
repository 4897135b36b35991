// The notebook's Paste: what the clipboard holds becomes notebook content
// at the selection. Notebook text and typed mathematics are read as a piece
// of a document, rows and columns of numbers become a new table, equation
// encodings comments, pictures picture comments; text pasted into a block
// of matrix cells is spread over the cells as a spreadsheet.
#pragma once

#include <cstdint>

// The Paste command.
void PasteSel();

// Reads notebook text (which need not end in a zero byte) at the active
// notebook's selection: into a fresh pair of parentheses at a selected
// expression, spread over the selected block of a selected matrix (the
// text is rewritten in place), after a selected prop. The places it types
// at are saved for undo first.
void InsertText(char* buf, int32_t size);

// Rewrites rows (CR or LF) and columns (TAB) of numbers in place into the
// matrix typing form: rows end in ";", columns in ",", and those ending
// the text become blanks. Text of fewer than 3 bytes, or that scores as
// words rather than numbers, stays as it is.
void SpreadsheetConvert(char* buf, int32_t size);
