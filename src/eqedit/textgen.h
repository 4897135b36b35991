// Text generation: a box tree written out through the current catalogue.
// Every box writes itself (its putText) through the structure strings of
// band 0, each a small template whose commands write the box's children;
// every character through the band of its family; changes of family,
// bold, italic and underline through structure strings of their own. The
// top-level template (string 127) says what the whole output holds.
//
// Templates: characters stand for themselves; "??" a question mark, "?."
// a line feed, "?," a tab, "?" and up to three digits a byte (modulo
// 256), "?a" to "?z" (and upper case, given a writer) a child, "?{" and
// "?}" save and restore the current style; anything else after "?" is
// written as it stands.
#pragma once

#include <cstdint>
#include <string>

#include "base/color.h"

class eChar;
class eExpr;
class eFence;
class eSSScript;
class oOStream;

constexpr int16_t kErrStyleStackEmpty = 13170;

// Writes child letter i of node.
using eChildWriter = void (*)(eExpr* node, int i);

// The text of node with color as background (transparent when txp is not
// 0): a new block (oDisposeMem) in *resptr and its length in *finallen.
// Nothing is handed out when an error ends the generation.
void FormatAsText(eExpr* node, const oColor* color, unsigned char txp, char** resptr, int32_t* finallen);

// Expands string stringno of band bandno of the current catalogue to
// textstr; a band 18 string starts after its first "::".
void WriteBandString(int bandno, int stringno, eChildWriter proc, eExpr* node);
// Structure string i with no child writer.
void WriteCompStr(int i);
// The band string decoded to plain bytes.
std::string RecopyBandString(int bandno, int stringno);

// Child i by its putText, or "?" and the letter when there is none.
void WriteSubNode(eExpr* node, int i);
// node itself whatever the letter.
void WriteThisNode(eExpr* node, int i);
// The characters of a word.
void WriteWordText(eExpr* word, int i);
// The matrix's rows for "?a", columns for any other letter.
void WriteDim(eExpr* matrix, int i);

// The style strings a character box writes before its text; the band of
// its family is then in fontno.
void PutCharSteps(eChar* c);
extern int32_t fontno;
// The nested templates of brackets and script boxes.
void PutFenceText(eFence* fence);
void PutScriptText(eSSScript* box);
// The structure string of an integral by its flags.
int IntegralStringNumber(int32_t flags);

// Replaces the block with one in which every double quote, "&", "<" and
// ">" is an HTML entity.
void entityEncode(char** ttext, int32_t* tlength);
// The "MadeWith", width, height and bgcolor attributes of node.
void putHTMLSize(eExpr* node);
