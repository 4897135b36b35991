// A description of the machine for crash reports, from uname() and the
// kernel's /proc files (no external tool is run): "Name: value" lines.
#pragma once

#include <string>

std::string oMachineFacts();
