// The integrals of a first-year calculus text's sections on techniques of
// integration, kept in data/first_year_integrals.txt, one a line:
//   section TAB the integrand as giac reads it TAB the integrand TAB its
//   antiderivative TAB intervals
// the integrand and the antiderivative in the integral table's row
// notation (integrals/notation.h) with x the variable, each interval
// a:b:value, the integral from a to b (the antiderivatives worked out by
// sympy, the values by mpmath's quadrature, over intervals where the
// integrand is real and finite). Shared by the table test and the
// benchmark against giac.
#pragma once

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "expr/compile.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "integrals/notation.h"
#include "template_predefs.h"

struct FirstYearInterval {
  double a, b, value;
};

struct FirstYearIntegral {
  std::string section, giac, integrand, antiderivative;
  std::vector<FirstYearInterval> intervals;
};

inline std::vector<FirstYearIntegral> ReadFirstYearIntegrals(const std::string& path) {
  std::vector<FirstYearIntegral> rows;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> cells;
    std::stringstream cut(line);
    for (std::string cell; std::getline(cut, cell, '\t');) cells.push_back(cell);
    if (cells.size() != 5) continue;
    FirstYearIntegral row{cells[0], cells[1], cells[2], cells[3], {}};
    std::stringstream intervals(cells[4]);
    for (std::string interval; intervals >> interval;) {
      FirstYearInterval i{};
      char* end = nullptr;
      i.a = std::strtod(interval.c_str(), &end);
      i.b = std::strtod(end + 1, &end);
      i.value = std::strtod(end + 1, &end);
      row.intervals.push_back(i);
    }
    rows.push_back(row);
  }
  return rows;
}

// The wildcards of a tree built from the row notation made names: x the
// variable, the fixed letters the predefined names of a new notebook.
inline Obj** FirstYearNamed(Obj** t) {
  static const char kFixedLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ12345";
  if ((*t)->type == '`') {
    const char letter = (*t)->data.strval[0];
    const char* fixed = letter ? std::strchr(kFixedLetters, letter) : nullptr;
    DispObj(t);
    return NewSym(fixed ? kPredefNames[fixed - kFixedLetters].name : "x");
  }
  for (int32_t i = FirstSubObj(t); i < (*t)->count; ++i) SetObj(t, i, FirstYearNamed(TakeObj(t, i)));
  return t;
}

// The expression of a cell, its names bound; null when it does not read.
inline Obj** FirstYearTree(const std::string& text) {
  RowNode node;
  std::string error;
  if (!ReadRowExpression(text, &node, &error)) return nullptr;
  Obj** tree = FirstYearNamed(BuildRowTree(node));
  EncodeObj(tree);
  return tree;
}
