// Errors that show an expression with their message, and small services
// of graphs and tables.
//
// The error dialog shows ErrorObj through its extra-drawing hook, which
// the document layer draws (ExprDocumentHooks::drawErrorObj). ErrorObj
// is the program's own copy of the expression, so the expression raised
// with may be disposed while the error unwinds; the copy is released when
// the error is dropped (oDropError) or by ResetErrorNObj.
#pragma once

#include <cstdint>

struct Obj;
struct oZone;
struct oColor;
struct cx;
class oGraphPort;

// The expression the next error dialog shows; null when none.
extern Obj** ErrorObj;
// Counts the expressions installed as ErrorObj, so that a caller can tell
// whether an error it sees was raised with an expression of its own.
extern uint32_t ErrorObjSerial;

// Keeps a copy of obj (null: none) as ErrorObj and installs the hook.
void SetErrorNObj(Obj** obj);
// Releases ErrorObj and uninstalls the hook.
void ResetErrorNObj();
// Raises code; the error dialog is to show obj with the message.
[[noreturn]] void ErrorNObj(int16_t code, Obj** obj);
// Shows the error dialog for code with obj without raising; returns the
// dialog's answer.
int ErrorNObjDialog(int16_t code, Obj** obj);
// The same with a symbol named str in place of an expression.
[[noreturn]] void ErrorWStr(int16_t code, const char* str);
int ErrorWStrDialog(int16_t code, const char* str);
// The hook: has ErrorObj drawn centred in zone.
void errorauxproc(oGraphPort* port, oZone* zone);

// The number of significant digits, 1 to 15, that tells apart values about
// typical1 and typical2 in size that differ by inc.
int NDigits(double inc, double typical1, double typical2);
// The red, green and blue of the colour of a complex value (alpha is
// kept); dull gives softer colours right of the imaginary axis. 0 and
// values with a NaN part have fixed colours.
void SetComplexColoring(cx cv, oColor* color, uint8_t dull);
