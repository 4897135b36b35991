// What a writer of documents writes, through a memory stream that becomes
// putstream for the call; memory streams end lines in CR, shown here as LF
// as a file holds them.
#pragma once

#include <functional>
#include <string>

std::string WrittenText(const std::function<void()>& write);
