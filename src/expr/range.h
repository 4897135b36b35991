// Range loops: a variable stepped over a range of values, each value given
// to it as its temporary numeric value; and the variable a range runs over.
#pragma once

#include <cstdint>

struct Obj;

enum : int16_t {
  kErrBadRange = 13177,
  kErrRangeNotFinite = 13184,
  kErrZeroStep = 13185,
};

// A loop has topIndex + 1 values, min + index * inc, none when topIndex is
// negative. Used as: init (which positions it on its first value), step
// while not beyond(), then end(), which must be called to remove the
// variable's temporary value (RangeLoopEnder does it on every way out).
// Unless the rule says otherwise, init and initCalc clip the range to the
// bounds the variable is defined with.
struct RangeLoop {
 private:
  // A copy of a list {var, v1, v2, ...} whose entries after the variable
  // are the values stepped through (entry index + 1 at step index); null
  // for a range of numbers.
  Obj** values = nullptr;

 public:
  Obj** var = nullptr;  // null for a loop that only counts
  int32_t index = 0;
  int32_t topIndex = 0;
  double min = 0, max = 0, inc = 0, current = 0;

  RangeLoop() = default;
  RangeLoop(double nmin, double nmax, int32_t size);

  // incrule: 20 and up marks an integral loop (start rounded up, end
  // down after clipping), 10 and up ignores the bounds and the rounding;
  // then 0 empty, 1 inc is the step, 2 inc is the number of steps, 3 a step
  // of exponents (the bounds clip by their base-10 logarithms).
  void init(Obj** loopvar, double start, double end, double step, uint8_t incrule);
  // From a range equation var = a:b, or a list {var, v1, v2, ...} of the
  // variable and the values it takes (13177 when neither); a and b, and
  // each value when its step comes, are evaluated onto the value stack in
  // place, so a loop may start in the middle of an evaluation. A list is
  // not clipped to the variable's bounds.
  void init(Obj** expr, double step, uint8_t incrule, bool numeric);
  // An integer loop of a knowable variable (13177 otherwise), clipped to
  // the integers within the variable's bounds.
  void initCalc(Obj** loopvar, int32_t start, int32_t end);
  void setIncrement(double step, uint8_t incrule);

  void first();
  void last();
  bool increment();
  bool decrement();
  bool beyond() const { return index > topIndex || index < 0; }
  bool empty() const { return topIndex < 0; }
  int32_t count() const { return topIndex + 1; }
  // The current value, and the variable's temporary value; not for a loop
  // over a list.
  void put(double value);
  // put(min + n * inc), index unchanged.
  void putNormalized(int32_t n);
  // The current value as a new node: taken out of the list (which is left
  // with an empty slot there, so null when taken before), else a real.
  Obj** takeValue();
  // Removes the variable's temporary value and releases the list; never
  // raises.
  void end();

 private:
  void blank();
  void initList(Obj** list);
  void setCurrent();
  void setCurrentFromList();
};

// Ends a loop when it goes out of scope, whatever ends the work on it.
struct RangeLoopEnder {
  RangeLoop* loop;
  ~RangeLoopEnder() { loop->end(); }
};

// The range loop of the axis plots. recipe turns a step into a value: -2
// and -3 linear, -1 ten to the power min + index * inc, 0 and above a
// mantissa of table (cycle entries a decade, from entry phase of decade
// decade) times a power of ten. The axis code fills all but the loop.
struct AxisRangeLoop {
  RangeLoop rangeloop;
  int32_t recipe = 0;
  int32_t phase = 0;
  int32_t cycle = 0;
  int32_t decade = 0;
  const float* table = nullptr;
};

// The loop operations as plain functions, with their results.
void SetRange(Obj** var, RangeLoop* rangeloop, double start, double end, double inc, uint8_t incrule);
void InitRange(Obj** expr, RangeLoop* rangeloop, double inc, uint8_t incrule);
void SetCalcRange(Obj** var, RangeLoop* rangeloop, int32_t start, int32_t end);
void PutRange(RangeLoop* rangeloop, double value);
bool BeyondRange(RangeLoop* rangeloop);
bool IncRange(RangeLoop* rangeloop);
void EndRange(RangeLoop* rangeloop);

// A round step for a span: the largest 1, 2 or 5 times a power of ten not
// above its magnitude (at least 1), or strictly below it (under 1);
// 2.3e-308 for 0, and 0 when the powers run out.
double FindInc(double span);

// The variable of a range expression, encoded first: the left side of
// var = start:end, the first entry of a list when it is a variable, else the
// one scalar variable the expression holds; null when there is none or more
// than one.
Obj** GetRangeVar(Obj** expr);
