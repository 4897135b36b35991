// The hidden self-test mode, which sees every key typed into a notebook
// first.
#pragma once

// A positive value when the self-test mode took the key; 0 otherwise (the
// mode is not built yet, so it takes none).
int TestKeystrokeFilter(int key);
