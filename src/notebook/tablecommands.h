// The table commands of the menus: a new table of a selected expression or
// curve, differential equations solved into tables, and the Fourier
// transform of selected tables.
#pragma once

#include <cstdint>

#include "numeric/tablebuild.h"

struct Obj;

// Errors of the table commands.
enum : int16_t {
  kErrNotAnEquation = 13289,
  kErrNoEquationSelected = 13290,
  kErrNotADerivative = 13291,
  kErrNotInATable = 13355,
};

void DoNewTable();
void DoODE();
// Each selected table transformed into a new table below it, one level
// deeper, its empty name selected; 13355 showing a selected object outside
// tables, after the tables of the entries before it were made.
void DoFFT();
void DoInverseFFT();

// A real as the range fields of the table dialogs show it ("%Lg").
void FormatAnswerReal(char* field, double value);

// Shows a new table below the old one and its rows, one level deeper, and
// selects its name.
void displayTable(Obj** newtable, Obj** oldtable);
