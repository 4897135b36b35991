// Numbers split into prime powers, for factoring and for the common
// factors of a sum.
#pragma once

struct Obj;

// Consumes an integer node and returns its prime factorisation: a product
// of primes and prime powers, a single factor alone, 1 for 1, 0 for 0.
// Trial divisors stop at 32767, so a last factor above that may be
// composite.
Obj** FactorInt(Obj** obj);
// Consumes a real node: an integral value below 10^18 is split into prime
// powers (each factor an integer node where it fits); any other value is
// factored through its rational guess, or stays when it has none.
Obj** FactorReal(Obj** obj);
