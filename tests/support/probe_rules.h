/* Rules of the test build of the scanner module: see probe.h. Each rule is
   light or full as probe::light says, one rule set for each choice.
   ORDER ACTIONS: rules 1 to 3 as numbered in scanner/tables.h. */
#pragma once

#include <cstddef>

#include "probe.h"
#include "scanner/rule.h"

/* Index: bit 0 makes rule 1 light, bit 1 rule 2, bit 2 the newline. The
   light messages are the ones the full actions append (probe.cpp), one byte
   per token; with all three light the light bytes carry three messages,
   more than the run's groups take, and it goes one byte at a time. */
template <std::size_t I>
consteval yy_rule yy_probe_rule(int number, const char (&message)[2]) {
  return (I >> (number - 1)) & 1 ? yy_light(number, message) : yy_full(number, probe::rule_action);
}
template <std::size_t I>
consteval yy_rule_set yy_probe_set() {
  return {{yy_no_rule(), yy_probe_rule<I>(rule_lowercase_letter, "L"), yy_probe_rule<I>(rule_other_character, "N"),
           yy_probe_rule<I>(rule_newline, "\n")}};
}
inline constexpr yy_rule_set yy_rule_sets[] = {yy_probe_set<0>(), yy_probe_set<1>(), yy_probe_set<2>(),
                                               yy_probe_set<3>(), yy_probe_set<4>(), yy_probe_set<5>(),
                                               yy_probe_set<6>(), yy_probe_set<7>()};
static_assert([] {
  for (const yy_rule_set &set : yy_rule_sets)
    if (!yy_rule_set_is_sound(set)) return false;
  return true;
}());

static inline std::size_t yy_rule_set_in_force() { return static_cast<std::size_t>(probe::light) & 7u; }
