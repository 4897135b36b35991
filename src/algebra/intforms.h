// The equal forms of an integrand that the integral table is tried in when
// no rule answers it as written: exp(u) as e^u and b^u as e^(ln b·u);
// quotients by an exponential or a power as products with a negative
// exponent; tan, cot, sec and csc in sine and cosine; sine and cosine
// gathered into tan, cot, sec and csc; products of sines and cosines as
// sums, and products and powers of sums multiplied out; the sine or cosine
// of a linear argument with a constant shift split by the addition rules.
// Each form equals the integrand wherever the integrand is defined. The
// forms are tried in that fixed order and each is made only when the ones
// before it found nothing.
#pragma once

#include <cstdint>

struct Obj;

// The kinds of form, in the order they are tried.
enum class IntegrandFormKind : uint8_t { exponentials, quotients, sineCosine, trigNames, expanded, shifted };
constexpr int kIntegrandFormKinds = 6;

// The form of that kind of f (kept), an integrand in var (kept) without
// its d·var; null when the form leaves f as it is.
Obj** IntegrandForm(IntegrandFormKind kind, Obj** f, Obj** var);

// The rule number that answers an integral node as it stands, 0 for none,
// and its answer.
using RuleScan = int32_t (*)(Obj** integral, Obj*** answer);
// The number answered for a form that is a sum, integrated term by term
// by rules and handlers.
constexpr int32_t kSeveralRules = 1355;
// The answer to the integral node e (kept) of the first form a rule
// answers: a product form by scan, its constant factors outside; a sum
// form term by term through Integrate, every term integrated; last, a
// quotient of polynomials by its partial fractions. The rule's
// number (kSeveralRules for a sum), 0 for none. Forms are not tried again
// for the integrals met while a form is integrated.
int32_t FormAnswer(Obj** e, RuleScan scan, Obj*** answer);

// The integrals the handlers gave up on (cantdoit) less those the table
// answered: a form's terms are integrated when it stays the same.
extern int64_t IntegralsLeft;
