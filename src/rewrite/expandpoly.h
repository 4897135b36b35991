// Products of polynomials multiplied out with like terms combined as they
// go. A polynomial here is a sum, or one term, whose terms are products and
// negations of positive integers, of declared scalar variables and of their
// positive integer powers. Each term is read as an integer coefficient and
// the exponents of its variables, so that the product of two polynomials
// never holds more terms than its result: the tree given back is the one a
// simplify pass gives for the products written out term by term.
#pragma once

#include <memory>

struct Obj;
struct PolyChain;

// The partial product of a product multiplied out from its last factor to
// its first. While every step gives a sum that a simplify pass leaves as it
// is (no coefficient of a product of terms is negative), the partial
// product stays a polynomial and becomes a tree only when taken.
class PartialProduct {
 public:
  explicit PartialProduct(Obj** tree);  // takes the tree
  ~PartialProduct();                    // releases what it still holds
  PartialProduct(const PartialProduct&) = delete;
  PartialProduct& operator=(const PartialProduct&) = delete;

  // factor (on the left) times the partial product, as multonfactor gives
  // it, followed by a simplify pass when auto-simplify is on. factor is
  // consumed when it returns true or raises; false (factor kept, nothing
  // changed) when the two are not polynomials of which one is a sum, when a
  // coefficient would leave 32 bits while auto-simplify is off, when a
  // coefficient or an exponent would leave what it can hold, or when the
  // theory has simplify rules. With auto-simplify on, products of both
  // signs with coefficients beyond 32 bits give each monomial once.
  bool multiplyBy(Obj** factor);
  // The partial product as a tree, handed over; *fixed tells whether a
  // simplify pass leaves it as it is.
  Obj** take(bool* fixed);
  // Holds tree (taken) as the partial product.
  void set(Obj** tree);

 private:
  Obj** tree_ = nullptr;              // null while the polynomial holds the product
  std::unique_ptr<PolyChain> chain_;  // the variables met and that polynomial
};
