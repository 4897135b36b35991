// giac's integrate (libgiac), the peer measured beside the integral
// table's answers: one integrand in x, written as giac reads it, parsed
// once and integrated anew on each call.
#pragma once

#include <string>

class GiacIntegral {
 public:
  explicit GiacIntegral(const std::string& integrand);
  ~GiacIntegral();
  GiacIntegral(const GiacIntegral&) = delete;
  GiacIntegral& operator=(const GiacIntegral&) = delete;
  // The antiderivative giac gives, as its text.
  std::string integrate() const;

 private:
  struct Parsed;
  Parsed* parsed;
};
