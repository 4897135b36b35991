// Expressions as text: the infix text a document and a text copy hold for
// every expression, exactly what a person would type in the plain-text
// typing mode to build the same tree. One handler per type code, behind
// PutObj; the prop handlers belong to the prop records.
#pragma once

#include <cstdint>

#include "expr/typetable.h"

class oOStream;
struct Obj;

// The stream the writer writes to.
extern oOStream* putstream;
// The stream byte count after which the next object starts a continuation
// line ("~" LF blank).
extern int32_t ShouldNewLineHere;
// Reals with the digits the document shows instead of 17.
extern bool CopyDisplayedDigits;

using TextHandler = void (*)(Obj** obj);
extern MsgTable<TextHandler> TextMsg;

// Writes obj and its subtree; a null object is "?". maybeparens asks for
// the bracket test against obj's parent (operands of operators).
void PutObj(Obj** obj, bool maybeparens);
// Arms the continuation mark 45 bytes past what is written now.
void ArmNewLineMark();

// A new memory stream becomes putstream; CloseMemoryStream finishes it and
// hands out its text (freed with oDisposeMem) and length.
void OpenMemoryStream();
char* CloseMemoryStream(int32_t* length);

// The first operand, then the operator text and each further operand; "?"
// for a node without operands.
void txInfix(Obj** obj, const char* op);
// The name, then every child as "(" child ")", joined by ":".
void txOpFunction(Obj** obj, const char* funcname);
