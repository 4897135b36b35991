// Percent-encoding of text for web addresses and file URLs.
#pragma once

#include <string>
#include <string_view>

// The bytes with every byte other than a letter, a digit, "-", ".", "_",
// "~" or one of kept written as "%" and two upper-case hex digits.
std::string oPercentEncoded(std::string_view bytes, std::string_view kept);
