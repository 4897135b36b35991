// Built apart, as C++17: giac's headers do not compile as C++20.
#include "giacpeer.h"

#include <giac/config.h>
#include <giac/giac.h>

namespace {
giac::context& giacContext() {
  static giac::context context;
  return context;
}
}  // namespace

struct GiacIntegral::Parsed {
  giac::gen call;
};

GiacIntegral::GiacIntegral(const std::string& integrand)
    : parsed(new Parsed{giac::gen("integrate(" + integrand + ",x)", &giacContext())}) {}

GiacIntegral::~GiacIntegral() { delete parsed; }

std::string GiacIntegral::integrate() const { return giac::eval(parsed->call, 1, &giacContext()).print(&giacContext()); }
