// Characters of typed names: which characters may stand in a name, and the
// apostrophe escapes that type the program's special characters (Greek
// letters, symbols): an apostrophe followed by an ordinary character.
#pragma once

// True for a character that may stand in a typed name.
bool IsSymbolicChar(unsigned char c);

// The special character that an apostrophe followed by c types; 0 when the
// pair means nothing. An apostrophe maps to itself.
unsigned char ApostropheToVosk(unsigned char c);

// The character typed after an apostrophe to type the special character
// c; 0 for an ordinary character. An apostrophe maps to itself.
unsigned char VoskToApostrophe(unsigned char c);
