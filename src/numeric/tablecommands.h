// The table commands of the menus: a new table, differential equations
// into tables, and the Fourier transform of tables whose length is a power
// of two. Until tables are built they report that they are not available
// yet (13134).
#pragma once

void DoNewTable();
void DoODE();
void DoFFT();
void DoInverseFFT();
