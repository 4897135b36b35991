// Web help links and the language category.
//
// A help topic is opened from the local help pages, the folder "trovisk"
// of the user folder ("index.html" in the topic's sub-folder), when that
// folder exists, else from the help server: its base address (general
// message 640 of the resource file, ending in "/"), the first three
// characters of the version text (message 628), "/?type=" and the topic,
// "&lang=" and the first two characters of the language code (message
// 592), "&ver=" and the whole version text with its blanks, "[" and "]"
// turned into "_". The query values are percent-encoded (plain names are
// unchanged by it).
#pragma once

#include <cstdint>

constexpr int32_t kHelpServerMessage = 640;
constexpr int32_t kVersionMessage = 628;
constexpr int32_t kLanguageMessage = 592;

// Opens the topic's page; returns false (the opening reports nothing).
bool oSurfZelkovar(const char* typestr);

// The language category ('r', 'w', 'j', 'a' or 'x'), computed on first use
// and kept for the rest of the run.
char oGetLanguageCategory();
// Forgets the category found, as the program starts (tests).
void oForgetLanguageCategory();
// Computes the category from the language code.
char oglc();
// True when the first two characters of langcode are one of the pairs of
// the list.
bool izin(const char* langcode, const char* list);
