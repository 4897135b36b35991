// Judging pasted text by its bytes: a table of numbers, two-byte script
// text, text that looks like mathematics, or none of these.
#pragma once

// The judgment of zero-terminated text: 'n' for rows and columns of
// numbers, 'j' for two-byte script text (only when the interface language
// writes in one), 't' for text that looks like mathematics, 0 otherwise
// (prose, and anything holding an address with "://").
char TextResemblance(const char* str);
