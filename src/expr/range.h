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
// variable's temporary value. So far the loop steps its range as given:
// clipping it to the variable's bounds and lists of explicit values come
// with the rest of the range loops.
struct RangeLoop {
  Obj** var = nullptr;  // null for a loop that only counts
  int32_t index = 0;
  int32_t topIndex = 0;
  double min = 0, max = 0, inc = 0, current = 0;

  RangeLoop() = default;
  RangeLoop(double nmin, double nmax, int32_t size);

  // incrule: 20 and up marks an integral loop (start rounded up, end
  // down), 10 and up ignores the bounds; then 0 empty, 1 inc is the step,
  // 2 inc is the number of steps, 3 a step of exponents.
  void init(Obj** loopvar, double start, double end, double step, uint8_t incrule);
  // From a range equation var = a:b (13177 when malformed); a and b are
  // evaluated onto the value stack in place, so a loop may start in the
  // middle of an evaluation.
  void init(Obj** expr, double step, uint8_t incrule, bool numeric);
  // An integer loop of a knowable variable (13177 otherwise).
  void initCalc(Obj** loopvar, int32_t start, int32_t end);
  void setIncrement(double step, uint8_t incrule);

  void first();
  void last();
  bool increment();
  bool decrement();
  bool beyond() const { return index > topIndex || index < 0; }
  bool empty() const { return topIndex < 0; }
  int32_t count() const { return topIndex + 1; }
  // The current value, and the variable's temporary value.
  void put(double value);
  // Removes the variable's temporary value; never raises.
  void end();

 private:
  void blank();
  void setCurrent();
};

// Ends a loop when it goes out of scope, whatever ends the work on it.
struct RangeLoopEnder {
  RangeLoop* loop;
  ~RangeLoopEnder() { loop->end(); }
};

// The variable of a range expression, encoded first: the left side of
// var = start:end, the first entry of a list when it is a variable, else the
// one scalar variable the expression holds; null when there is none or more
// than one.
Obj** GetRangeVar(Obj** expr);
