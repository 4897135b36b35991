// Complex numbers of the numeric evaluator.
#pragma once

struct cx {
  double re;
  double im;
};
using oComplex = cx;
