/*
** Light run differential: every path of the run this machine has (plain,
** SSE2, AVX2, whichever the processor would pick) must do what the
** one-byte-at-a-time path does on the same bytes: write the same messages,
** stop at the same byte, leave the batch at the same place. The run is
** driven as yylex drives it: from each stop the scan goes on past the stop
** byte (its token taken the slow way, which writes nothing here), and a
** batch that found no room is emptied, as a flush would.
**
** Input: byte 0 picks the messages (the program's, of 24 and 29 bytes; the
** tests' one-byte ones; the longest a message may be next to the shortest),
** which rules are light, and whether a NUL inside the data is light (a
** buffer that has begun scanning) or a stop (a new one); bytes 1 and 2 how
** far from full the batch starts, so that every room edge of every group
** comes up; the rest is the text, copied to an array that ends with its two
** NUL markers, so that the sanitizers see a load past them.
*/
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz_target.h"
#include "scanner/run.h"

namespace {

template <std::size_t N1, std::size_t N2>
consteval yy_rule_set rules(unsigned light, const char (&letter)[N1], const char (&other)[N2]) {
  return {{yy_no_rule(), light & 1 ? yy_light(rule_lowercase_letter, letter) : yy_returning(rule_lowercase_letter),
           light & 2 ? yy_light(rule_other_character, other) : yy_returning(rule_other_character),
           yy_returning(rule_newline)}};
}

#define YY_MESSAGES(letter, other) rules(1, letter, other), rules(2, letter, other), rules(3, letter, other)
constexpr yy_rule_set sets[] = {
    YY_MESSAGES("Single lowercase letter\n", "Not a single lowercase letter"),
    YY_MESSAGES("L", "N"),
    YY_MESSAGES("0123456789012345678901234567890", "-"),
};
#undef YY_MESSAGES
constexpr std::size_t num_sets = std::size(sets);
constexpr auto light = yy_derive_light_tables(sets);
constexpr auto groups = yy_derive_group_sets(sets);
static_assert(yy_group_sets_agree(sets, groups));

constexpr std::size_t batch = 8192; /* the batch's block in this fuzzer */

/* What a run did: where it stopped, and how much it had written. */
struct Stop {
  std::size_t at, written;
  bool operator==(const Stop &) const = default;
};

struct Trace {
  std::vector<Stop> stops;
  std::vector<char> output;
};

Trace drive(int path, std::size_t set, bool nul_in_data, const char *text, std::size_t n, std::size_t room) {
  const yy_light_row row = {light.set[set].message[1], nul_in_data ? light.set[set].nul_data[1] : nullptr,
                            &groups.set[set].row[nul_in_data][1], &groups.set[set].blocks, path};
  std::vector<char> chars(text, text + n);
  chars.push_back('\0');
  chars.push_back('\0');
  std::vector<char> out(batch);
  const char *const last = out.data() + (batch - yy_message_width);
  Trace t;
  char *cp = chars.data();
  char *o = out.data() + (batch - yy_message_width - room);
  char *from = o;
  for (;;) {
    cp = yy_run_light(row, cp, chars.data() + n, o, last);
    t.output.insert(t.output.end(), from, o);
    t.stops.push_back({static_cast<std::size_t>(cp - chars.data()), t.output.size()});
    if (o > last) { /* no room for the next message: a flush */
      from = o = out.data();
      continue;
    }
    if (cp == chars.data() + n) return t; /* the first marker */
    ++cp;                                 /* the stop byte, taken the slow way */
  }
}

[[noreturn]] void fail(const char *what, int path) {
  std::fprintf(stderr, "run_fuzzer: path %d: %s\n", path, what);
  std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size < 3 || size > 4 << 10) return 0;
  const std::size_t set = data[0] % num_sets;
  const bool nul_in_data = data[0] / num_sets % 2;
  const std::size_t room = (std::size_t{data[1]} << 8 | data[2]) % (batch - yy_message_width);
  const char *const text = reinterpret_cast<const char *>(data + 3);
  const std::size_t n = size - 3;

  const Trace want = drive(yy_path_bytewise, set, nul_in_data, text, n, room);
  for (int path = yy_path_plain; path <= yy_run_paths_here(); ++path) {
    if (!groups.set[set].row[nul_in_data][1].usable) fail("a rule set of two messages the groups cannot take", path);
    const Trace got = drive(path, set, nul_in_data, text, n, room);
    if (got.stops != want.stops) fail("stops elsewhere than the one-byte run", path);
    if (got.output != want.output) fail("writes other bytes than the one-byte run", path);
  }
  return 0;
}
