// Per-type handler tables: one table per operation, 95 handlers indexed by
// the type code minus 32. Kinds without the operation hold the table's own
// handler that fails an internal consistency check.
#pragma once

#include <initializer_list>
#include <utility>

constexpr int kTypeCodeCount = 95;
constexpr int kFirstTypeCode = 32;

template <class Handler>
using MsgTable = Handler[kTypeCodeCount];

// Installs a handler for the codes in a string (used by the subsystems that
// own the behaviour of a kind).
template <class Handler>
void SetMsgHandler(Handler (&table)[kTypeCodeCount], const char* codes, Handler handler) {
  for (const char* c = codes; *c; ++c) table[static_cast<unsigned char>(*c) - kFirstTypeCode] = handler;
}

// Sets every slot to missing, then the slots of each code in a row's string
// to the row's handler.
template <class Handler>
void FillMsgTable(Handler (&table)[kTypeCodeCount], Handler missing,
                  std::initializer_list<std::pair<const char*, Handler>> rows) {
  for (Handler& slot : table) slot = missing;
  for (const auto& [codes, handler] : rows) SetMsgHandler(table, codes, handler);
}
