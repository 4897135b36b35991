// The reader of the resource file's text form (docs/RESOURCES.md), apart
// from the file itself so that it can be given text directly.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// What a resource file holds, by type and id; texts are in Mac Roman.
struct oResourceTable {
  std::map<int16_t, std::vector<std::string>> stringLists;  // 'STR#'
};

// Reads the text of a resource file into *table. On a load error returns
// false and sets *error to "<fileName>:<line>: <reason>".
bool oParseResourceText(std::string_view text, std::string_view fileName, oResourceTable* table,
                        std::string* error);
