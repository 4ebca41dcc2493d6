// How many rounds the tests of concurrent replacement run: a few in the
// normal suite, as many as TOLVA_RACE_ROUNDS says from tests/stress/race.sh.
#pragma once

#include <cstdlib>

namespace tolva::testing {

inline int raceRounds(int fallback) {
  const char* rounds = std::getenv("TOLVA_RACE_ROUNDS");
  const int asked = rounds != nullptr ? std::atoi(rounds) : 0;
  return asked > 0 ? asked : fallback;
}

}  // namespace tolva::testing
