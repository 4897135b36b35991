// A generated notebook document, of 1,000 props (about 150 KB) unless
// told: x, y and z declared, then assumptions of about 150 bytes over them,
// every 50th prop a case theory of four.
#pragma once

#include <string>

namespace generated {
constexpr int kProps = 1000;
constexpr int kCaseEvery = 50;

// An assumption of about 150 bytes over the declared x, y and z.
inline std::string assumption(int i) {
  const std::string n = std::to_string(i);
  return "~A(y=" + n + "*x^2+x/(y+" + n + ")-sqrt(x+2)*abs(y-1)+(x+y+z)^3/(z^2+1)-2*x*y*z+4.5*x^3-7*y^2+z/(x+" + n +
         ")+(x-y)*(y-z)*(z-x)+(x+1)*(y+2)*(z+3)-x^4/(y^2+z^2+1))~p0\n0 ";
}
}  // namespace generated

// The props of the document as a piece of notebook text, as it is pasted.
inline std::string GeneratedProps(int props = generated::kProps) {
  std::string text = "~V?v0 (x)~p0\n0 ~V?v0 (y)~p0\n0 ~V?v0 (z)~p0\n0 ";
  for (int i = 3; i < props; ++i) {
    if (i % generated::kCaseEvery) {
      text += generated::assumption(i);
      continue;
    }
    text += "~T";
    for (int j = 0; j < 4; ++j) text += generated::assumption(i + j);
    text += "~t~p0\n0 ";
    i += 4;
  }
  return text;
}

// The whole document: its version and window records, the props, its end.
inline std::string GeneratedDocument(int props = generated::kProps) {
  return "~v300 200\n~w143 5 289 549 0 0 0 0 " + GeneratedProps(props) + "~e\n";
}
