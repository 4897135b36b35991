// The integrators a person would use instead in a notebook, measured
// beside ours: Maxima's quad_qags (quad_qagi on the real line), giac's
// numeric integral nInt and mpmath's quad (Debian's python3-mpmath). Each
// runs as a subprocess on a script in its own language that times a loop
// of the integral inside the system, doubling the loop until it lasts
// 0.2 s, so that start-up is left out; the script prints, for each
// integrand, the time of one integral and the error of its value against
// the exact one.
#pragma once

#include <cmath>
#include <map>
#include <string>

enum class IntegralPeer { maxima, giac, mpmath };
constexpr IntegralPeer kIntegralPeers[] = {IntegralPeer::maxima, IntegralPeer::giac, IntegralPeer::mpmath};

const char* PeerName(IntegralPeer peer);

struct PeerRow {
  double microseconds = NAN;
  double error = NAN;
};

// The integrands measured, in the order of the benchmark's: each written
// in the three languages, with its range and exact value.
struct PeerIntegrand {
  const char* maxima;
  const char* giac;
  const char* mpmath;
  const char* lower[3];
  const char* upper[3];
  const char* exact;
};
extern const PeerIntegrand kPeerIntegrands[7];

// The rows by integrand index at the relative tolerance; none when the
// peer is not installed or its script failed.
std::map<int, PeerRow> RunIntegralPeer(IntegralPeer peer, double tolerance);
