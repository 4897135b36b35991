// Errors that show an expression with their message.
#pragma once

#include <cstdint>

struct Obj;

// Raises code; the error dialog is to show obj with the message.
[[noreturn]] void ErrorNObj(int16_t code, Obj** obj);
