// The web page that embeds a notebook saved for the browser plug-in
// (".vkp"): the object element of the browser control with the plug-in's
// embed element inside it, sized to the notebook, and the whole page
// around it. The control's class id and the addresses of the server of
// the control file and of the plug-in's download page are settings
// (general messages 655, 656 and 657).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct Obj;
class oOStream;

constexpr int32_t kControlClassIdMessage = 655;
constexpr int32_t kControlServerMessage = 656;
constexpr int32_t kPluginPageServerMessage = 657;

// True when the name ends in a dot and the letters v, k, p in any case.
bool EndsInVKP(std::string_view name);

// The text with every Mac Roman byte from 0x80 written as its HTML entity
// or numeric character reference (copied when it has neither) and the double quote, ampersand, less-than
// and greater-than signs as "&quot;", "&amp;", "&lt;" and "&gt;".
std::string html_ize(std::string_view source);

// The name as a relative address: the file's name is its UTF-8 form, of
// which every byte an address may not hold as such (besides those of
// "%#?&'", which would end or change the address) is written as "%" and
// two lower-case hexadecimal digits.
std::string escapedForAddress(std::string_view name);

// The embedding element for the file name (its UTF-8 bytes escaped for an
// address, "%#?&'" among them), sized
// by the theory's laid-out zone: its width plus 16, at least 430, and its
// height plus 27.
std::string CreateHTMLEmbedder(std::string_view filename, Obj** theory);

// Writes the whole page: the escaped title in its head and as its heading,
// the escaped paragraph, and the embedding of stem + ".vkp".
void WriteHTMLFile(oOStream* stream, const char* title, const char* stem, Obj** theory, const char* paragraph);
