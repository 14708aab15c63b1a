/*
** The light run a group of bytes at a time (run.cpp), and the tables it
** runs on, derived by the compiler from a rule set as the light table is.
**
** A rule set whose light bytes carry at most two messages (the program's:
** a letter's and any other byte's) gives every light byte one bit: which of
** the two messages it takes. Eight bytes then name one of 256 blocks, each
** the eight messages in a row, and the run appends a block with a few fixed
** wide copies and its length. Where a run must stop (a newline, a byte of a
** rule that is not light, and a NUL in a buffer that has not begun
** scanning) is a short list of byte ranges, so that vector compares test a
** whole group at once; the plain path looks each byte up in a code table
** instead. The test for the run's end and the one for the batch's room are
** made once per group, not once per byte.
**
** A NUL inside the data is a data byte, a token of its own matched by the
** rule that class nul_data_class takes (tables.h). The run knows where the
** data end, so it takes such a NUL as any light byte, in a buffer that has
** begun scanning: the first NUL a new buffer meets, data or marker, takes
** it out of status_new, which the long way must do. Each row therefore
** comes twice: with the NUL a stop, and with the NUL light.
**
** A rule set the groups cannot take whole (three light messages, or stops
** that need more ranges than the compares make) keeps the run one byte at a
** time, which is also how every path ends a run: the last bytes before a
** stop, the group that would not fit, and the last group's worth of bytes
** before the end of the buffer, which a wide load never reads past.
*/
#pragma once

#include <cstddef>
#include <cstdint>

#include "output.h"
#include "rule.h"

/* Which way the run goes: one byte at a time, or in groups. */
enum yy_run_path : int {
  yy_path_bytewise = 0, /* the general path: any rule set */
  yy_path_plain = 1,    /* groups of 8, byte lookups: every target */
  yy_path_sse2 = 2,     /* groups of 16 (x86-64, whose baseline it is) */
  yy_path_avx2 = 3      /* groups of 32, where the processor and the system have it */
};

inline constexpr int yy_block_bytes = 8;                                     /* input bytes per block */
inline constexpr std::size_t yy_block_stride = yy_block_bytes * (yy_message_width - 1); /* 8 longest messages */
inline constexpr std::size_t yy_block_copy = 256;                            /* bytes one block's copy writes */
static_assert(yy_block_copy >= yy_block_stride && yy_block_copy % 32 == 0);

/*
** The 256 blocks of a rule set: block i holds, for j = 0 to 7, the message
** that bit j of i picks, in a row; length[i] is how long that row is. Each
** block is read and written with a fixed copy of yy_block_copy bytes, which
** runs on past the row (into the next block, or the padding after the last)
** and into the batch's free space, where only the length counts.
** 256 * 248 + 8 + 256 = 63,752 bytes.
*/
struct yy_blocks {
  char text[255 * yy_block_stride + yy_block_copy];
  std::uint8_t length[256];
};

/*
** What a group may skip, and why it may. A group is taken only when:
**   - none of its bytes is in a stop range: each one is light, with the
**     message its bit in the bit ranges picks (a static_assert in scan.cpp
**     checks the ranges, the code table and the blocks against the rules
**     for every rule set, start state and kind of NUL, and the checked
**     builds each group's bytes and output against the light table, in
**     run.cpp);
**   - the batch has room for its blocks' fixed copies: the first byte of
**     every message in it then lies at or before yy_output_last(), as the
**     one-byte run requires, and no copy passes the batch's block
**     (YY_CHECK'd in run.cpp);
**   - its whole load lies before the first end-of-buffer marker: a NUL in
**     it is a data byte, and no load reaches the markers.
** So a group writes what the bytes one at a time would, and moves the
** cursor as far.
**
** A range [low, high] is kept as the signed compare that tests it: byte +
** bias, as a signed byte, is below limit. An unused range has limit -128,
** which no byte is below.
*/
inline constexpr int yy_stop_ranges = 3;
inline constexpr int yy_bit_ranges = 2;
inline constexpr std::uint8_t yy_code_stop = 2; /* in code[]: the run stops at this byte */

struct yy_byte_ranges_t {
  std::int8_t bias;
  std::int8_t limit;
};

struct yy_group_table {
  bool usable;                             /* false: the run goes one byte at a time */
  yy_byte_ranges_t stop[yy_stop_ranges];   /* bytes where a run must stop */
  yy_byte_ranges_t bit[yy_bit_ranges];     /* light bytes that take message 1 */
  std::uint8_t code[256];                  /* the same per byte: its bit, or yy_code_stop */
};

/* A range's compare, as the vector paths make it. */
constexpr bool yy_in_range(yy_byte_ranges_t r, int byte) {
  const auto shifted = static_cast<std::int8_t>(static_cast<std::uint8_t>(byte + r.bias));
  return shifted < r.limit;
}

/* The compare for [low, high]: low maps to -128, high to -128 + high - low. */
consteval yy_byte_ranges_t yy_range(int low, int high) {
  return {static_cast<std::int8_t>(static_cast<std::uint8_t>(0x80 - low)), static_cast<std::int8_t>(-128 + high - low + 1)};
}

/* Is the set given by member[] the union of at most n ranges? Then into out. */
consteval bool yy_ranges_of(const bool (&member)[256], yy_byte_ranges_t *out, int n) {
  for (int i = 0; i < n; ++i) out[i] = {0, -128};
  int used = 0;
  for (int b = 0; b < 256;) {
    if (!member[b]) {
      ++b;
      continue;
    }
    int e = b;
    while (e + 1 < 256 && member[e + 1]) ++e;
    if (used == n || e - b == 255) return false;
    out[used++] = yy_range(b, e);
    b = e + 1;
  }
  return true;
}

/* A rule set's groups: its blocks, and one table per kind of NUL (a stop,
   or light inside the data) and start state. */
struct yy_group_set {
  yy_blocks blocks;
  yy_group_table row[2][yy_num_start_states];
};
/* The fast path's tables stay within 64 KiB a rule set. */
static_assert(sizeof(yy_group_set) <= 64 * 1024);

template <std::size_t N>
struct yy_group_sets {
  yy_group_set set[N];
};

/* The light rule that the one step from start state s on byte b matches,
   or 0: the light table's rule (rule.h), by number; a NUL is a data byte
   where nul_in_data says so. The derivation works on rule numbers, not on
   the light table's pointers, whose comparisons a build that checks for
   null pointers cannot make at compile time. */
constexpr int yy_light_rule_of(const yy_rule_set &set, int s, int b, bool nul_in_data) {
  const int act = b == 0 && nul_in_data ? yy_first_action.nul_data[s] : yy_first_action.action[s][b];
  return yy_is_light(set, act) ? act : 0;
}

/* The light rules of a set over every start state, r[0] the one the lowest
   byte takes (r[1] the same when there is one); false for none or more
   than two. */
constexpr bool yy_two_light_rules(const yy_rule_set &set, int (&r)[2]) {
  r[0] = r[1] = 0;
  for (int s = 1; s < yy_num_start_states; ++s)
    for (int b = 0; b < 256; ++b) {
      const int x = yy_light_rule_of(set, s, b, true);
      if (x == 0 || x == r[0] || x == r[1]) continue;
      if (r[0] == 0) r[0] = x;
      else if (r[1] == 0) r[1] = x;
      else return false;
    }
  if (r[1] == 0) r[1] = r[0];
  return r[0] != 0;
}

/* Can the run take this rule set's light bytes in groups? */
constexpr bool yy_groups_can_take(const yy_rule_set &set) {
  int r[2];
  return yy_two_light_rules(set, r);
}

template <std::size_t N>
consteval yy_group_sets<N> yy_derive_group_sets(const yy_rule_set (&sets)[N]) {
  yy_group_sets<N> g{};
  for (std::size_t i = 0; i < N; ++i) {
    int r[2];
    if (!yy_two_light_rules(sets[i], r)) continue;
    yy_blocks &blocks = g.set[i].blocks;
    for (int block = 0; block < 256; ++block) {
      std::size_t at = std::size_t(block) * yy_block_stride;
      const std::size_t start = at;
      for (int j = 0; j < yy_block_bytes; ++j) {
        const yy_message &msg = sets[i].rule[r[(block >> j) & 1]].message;
        const auto len = static_cast<unsigned char>(msg.text[yy_message_width - 1]);
        for (std::size_t k = 0; k < len; ++k) blocks.text[at++] = msg.text[k];
      }
      blocks.length[block] = static_cast<std::uint8_t>(at - start);
    }
    for (const bool nul_in_data : {false, true})
      for (int s = 1; s < yy_num_start_states; ++s) {
        yy_group_table &t = g.set[i].row[nul_in_data][s];
        bool stop[256], bit[256];
        for (int b = 0; b < 256; ++b) {
          const int x = yy_light_rule_of(sets[i], s, b, nul_in_data);
          stop[b] = x == 0;
          bit[b] = x != 0 && x == r[1] && r[1] != r[0];
          t.code[b] = stop[b] ? yy_code_stop : static_cast<std::uint8_t>(bit[b]);
        }
        t.usable = yy_ranges_of(stop, t.stop, yy_stop_ranges) && yy_ranges_of(bit, t.bit, yy_bit_ranges);
      }
  }
  return g;
}

/* The tables agree with the rules they come from: what a group skips is
   what the one-byte run would have found, all bytes of one bit take one
   rule, and a block of eight bytes of that rule is its message eight times.
   (The checked builds compare every group with the light table itself as
   the run goes: run.cpp.) */
template <std::size_t N>
consteval bool yy_group_sets_agree(const yy_rule_set (&sets)[N], const yy_group_sets<N> &g) {
  for (std::size_t i = 0; i < N; ++i) {
    int rule_of_bit[2] = {0, 0};
    for (const bool nul_in_data : {false, true})
      for (int s = 1; s < yy_num_start_states; ++s) {
        const yy_group_table &t = g.set[i].row[nul_in_data][s];
        if (!t.usable) continue;
        for (int b = 0; b < 256; ++b) {
          const int x = yy_light_rule_of(sets[i], s, b, nul_in_data);
          bool stopped = false, bit = false;
          for (const yy_byte_ranges_t r : t.stop) stopped = stopped || yy_in_range(r, b);
          for (const yy_byte_ranges_t r : t.bit) bit = bit || yy_in_range(r, b);
          if (stopped != (x == 0) || (t.code[b] == yy_code_stop) != stopped) return false;
          if (stopped) continue;
          if (t.code[b] != bit) return false;
          if (rule_of_bit[bit] == 0) rule_of_bit[bit] = x;
          if (rule_of_bit[bit] != x) return false;
        }
      }
    for (const int bit : {0, 1}) {
      if (rule_of_bit[bit] == 0) continue;
      const yy_message &m = sets[i].rule[rule_of_bit[bit]].message;
      const yy_blocks &blocks = g.set[i].blocks;
      const int uniform = bit ? 255 : 0; /* the block of eight such bytes */
      const auto len = static_cast<unsigned char>(m.text[yy_message_width - 1]);
      if (blocks.length[uniform] != yy_block_bytes * len) return false;
      for (std::size_t k = 0; k < std::size_t{yy_block_bytes} * len; ++k)
        if (blocks.text[std::size_t(uniform) * yy_block_stride + k] != m.text[k % len]) return false;
    }
  }
  return true;
}

/*
** What one run works from: a start state's row of a rule set, for one kind
** of NUL, and the path it takes (one that yy_run_paths_here() allows, and
** yy_path_bytewise where the groups cannot take the row). The paths differ
** in speed only.
*/
struct yy_light_row {
  const yy_message *const *light; /* each byte's message; null: a stop */
  const yy_message *nul_data;     /* a NUL's before the marker; null: a stop */
  const yy_group_table *groups;   /* the same for groups, with the NUL as nul_data says */
  const yy_blocks *blocks;
  int path;
};

/*
** The run from cp along a row's light bytes: appends their messages at *out
** while each one's first byte lies at or before last, and returns the
** position of the byte it stopped at (a stop byte, or a light byte whose
** message found the batch full). end is the first end-of-buffer marker: a
** NUL before it is a data byte, and no load reaches it.
*/
char *yy_run_light(const yy_light_row &row, char *cp, const char *end, char *&out, const char *last);

/* The widest path this build and this processor have. */
int yy_run_paths_here();

/*
** The path yylex takes for a rule set the groups can take: the widest one
** here, or yy_run_path_forced when a test or fuzzer set it (at most
** yy_run_paths_here()), so that the suite runs every path on any machine.
** -1: not forced. Read at every call of yylex.
*/
extern int yy_run_path_forced;
int yy_run_path_in_use();
