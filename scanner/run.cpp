/*
** The light run's paths (run.h): one byte at a time, and in groups of 8
** (plain C++), 16 (SSE2) and 32 bytes (AVX2). Every group path ends the run
** one byte at a time, so that where it stops, and what it has written by
** then, is the one-byte run's to the byte.
**
** Nothing is read past the data: a group is loaded only when the whole
** load lies before end, the first end-of-buffer marker; the last bytes
** (fewer than a group) go one at a time, and the marker itself, the one NUL
** the run must not take, ends it. That holds for a caller's area given to
** yy_scan_buffer too, whose markers are its last two bytes.
**
** The wider paths are built with the compiler's target attribute, and only
** called after the processor (and, for AVX2, the system, which must save
** the wide registers) says it has them: no instruction the target may lack
** runs. The answer is asked once and kept in a plain variable, not a
** guarded static: the library needs nothing but the C library.
*/
#include "run.h"

#include <cstring>

#include "internal.h"

#if (defined(__GNUC__) || defined(__clang__)) && defined(__x86_64__)
#define YY_RUN_SSE2 1
#include <emmintrin.h>
/* 32-byte spills of the wide registers are not aligned on Windows' stack by
   every compiler that targets it: AVX2 only where the stack is sure. */
#if !defined(_WIN32)
#define YY_RUN_AVX2 1
#include <immintrin.h>
#if defined(__GLIBC__) && __has_include(<sys/platform/x86.h>)
#define _Bool bool /* a C header, whose _Bool not every C++ compiler takes */
#include <sys/platform/x86.h>
#undef _Bool
#else
#include <cpuid.h>
#endif
#endif
#endif

int yy_run_path_forced = -1;

/* Checked builds, after every group: its n bytes at cp, inside the data,
   are light, and what it wrote from at up to to is their messages in a
   row, as the one-byte run would have written them. */
inline bool yy_wrote_their_messages(const yy_light_row &row, const char *cp, int n, const char *at,
                                    const char *to) {
  for (int j = 0; j < n; ++j) {
    const yy_message *const m = cp[j] == '\0' ? row.nul_data : row.light[yy_byte(cp[j])];
    if (m == nullptr) return false;
    const auto length = static_cast<unsigned char>(m->text[yy_message_width - 1]);
    if (std::memcmp(at, m->text, length) != 0) return false;
    at += length;
  }
  return at == to;
}

namespace {

/* How much room a group of n blocks needs before it starts: every copy ends
   at or before the batch block's end, last + yy_message_width. */
constexpr std::ptrdiff_t room_for(int blocks) {
  return (blocks - 1) * std::ptrdiff_t{yy_block_stride} + std::ptrdiff_t{yy_block_copy - yy_message_width};
}

/* The one-byte run: the general path, and every group path's end. A NUL,
   whose light entry is null, is looked at again: inside the data, the row
   may take it. */
char *bytewise(const yy_light_row &row, char *cp, const char *end, char *&out, const char *last) {
  const yy_message *const *const light = row.light;
  char *o = out;
  for (;; ++cp) {
    const yy_message *m = light[yy_byte(*cp)];
    if (m == nullptr && (*cp != '\0' || cp >= end || (m = row.nul_data) == nullptr)) break;
    if (o > last) break;
    o = yy_message_append(o, *m);
  }
  out = o;
  return cp;
}

/* The start of block i's row. */
inline const char *block_text(const yy_blocks &b, unsigned i) { return b.text + i * yy_block_stride; }

char *plain(const yy_light_row &row, char *cp, const char *end, char *&out, const char *last) {
  const yy_group_table &t = *row.groups;
  const yy_blocks &blocks = *row.blocks;
  char *o = out;
  while (end - cp >= yy_block_bytes && last - o >= room_for(1)) {
    unsigned block = 0, any = 0;
    for (int j = 0; j < yy_block_bytes; ++j) {
      const unsigned code = t.code[yy_byte(cp[j])];
      block |= (code & 1u) << j;
      any |= code;
    }
    if (any & yy_code_stop) break;
    YY_CHECK(last + yy_message_width - o >= std::ptrdiff_t{yy_block_copy});
    std::memcpy(o, block_text(blocks, block), yy_block_copy);
    YY_CHECK(yy_wrote_their_messages(row, cp, yy_block_bytes, o, o + blocks.length[block]));
    o += blocks.length[block];
    cp += yy_block_bytes;
  }
  out = o;
  return bytewise(row, cp, end, out, last);
}

#ifdef YY_RUN_SSE2
/* A row's ranges as vectors, made once before the loop: in registers. */
template <std::size_t N>
struct sse2_ranges {
  __m128i bias[N], limit[N];
  explicit sse2_ranges(const yy_byte_ranges_t (&r)[N]) {
    for (std::size_t i = 0; i < N; ++i) {
      bias[i] = _mm_set1_epi8(r[i].bias);
      limit[i] = _mm_set1_epi8(r[i].limit);
    }
  }
  /* The bytes of v in any of the ranges, as a mask of 16 bits. */
  unsigned in(__m128i v) const {
    __m128i hit = _mm_setzero_si128();
    for (std::size_t i = 0; i < N; ++i) hit = _mm_or_si128(hit, _mm_cmpgt_epi8(limit[i], _mm_add_epi8(v, bias[i])));
    return static_cast<unsigned>(_mm_movemask_epi8(hit));
  }
};

inline char *sse2_block(char *o, const yy_blocks &b, unsigned i) {
  const char *const src = block_text(b, i);
#pragma GCC unroll 16
  for (std::size_t k = 0; k < yy_block_copy; k += 16)
    _mm_storeu_si128(reinterpret_cast<__m128i *>(o + k), _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + k)));
  return o + b.length[i];
}

char *sse2(const yy_light_row &row, char *cp, const char *end, char *&out, const char *last) {
  const yy_group_table &t = *row.groups;
  const yy_blocks &blocks = *row.blocks;
  const sse2_ranges<yy_stop_ranges> stops(t.stop);
  const sse2_ranges<yy_bit_ranges> ones(t.bit);
  char *o = out;
  while (end - cp >= 16 && last - o >= room_for(2)) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(cp));
    const unsigned stop = stops.in(v);
    const unsigned bits = ones.in(v);
    /* The whole blocks before a stop byte still go as blocks. */
    const int whole = stop ? __builtin_ctz(stop) / yy_block_bytes : 2;
    [[maybe_unused]] const char *const from = o;
    for (int k = 0; k < whole; ++k) {
      YY_CHECK(last + yy_message_width - o >= std::ptrdiff_t{yy_block_copy});
      o = sse2_block(o, blocks, (bits >> (8 * k)) & 0xffu);
    }
    YY_CHECK(yy_wrote_their_messages(row, cp, whole * yy_block_bytes, from, o));
    cp += whole * yy_block_bytes;
    if (stop) break;
  }
  out = o;
  return bytewise(row, cp, end, out, last);
}
#endif

#ifdef YY_RUN_AVX2
template <std::size_t N>
struct avx2_ranges {
  __m256i bias[N], limit[N];
  __attribute__((target("avx2"))) explicit avx2_ranges(const yy_byte_ranges_t (&r)[N]) {
    for (std::size_t i = 0; i < N; ++i) {
      bias[i] = _mm256_set1_epi8(r[i].bias);
      limit[i] = _mm256_set1_epi8(r[i].limit);
    }
  }
  /* The bytes of v in any of the ranges, as a mask of 32 bits. */
  __attribute__((target("avx2"))) unsigned in(__m256i v) const {
    __m256i hit = _mm256_setzero_si256();
    for (std::size_t i = 0; i < N; ++i)
      hit = _mm256_or_si256(hit, _mm256_cmpgt_epi8(limit[i], _mm256_add_epi8(v, bias[i])));
    return static_cast<unsigned>(_mm256_movemask_epi8(hit));
  }
};

__attribute__((target("avx2"))) inline char *avx2_block(char *o, const yy_blocks &b, unsigned i) {
  const char *const src = block_text(b, i);
#pragma GCC unroll 8
  for (std::size_t k = 0; k < yy_block_copy; k += 32)
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(o + k),
                        _mm256_loadu_si256(reinterpret_cast<const __m256i *>(src + k)));
  return o + b.length[i];
}

__attribute__((target("avx2"))) char *avx2(const yy_light_row &row, char *cp, const char *end, char *&out,
                                            const char *last) {
  const yy_group_table &t = *row.groups;
  const yy_blocks &blocks = *row.blocks;
  const avx2_ranges<yy_stop_ranges> stops(t.stop);
  const avx2_ranges<yy_bit_ranges> ones(t.bit);
  char *o = out;
  while (end - cp >= 32 && last - o >= room_for(4)) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(cp));
    const unsigned stop = stops.in(v);
    const unsigned bits = ones.in(v);
    const int whole = stop ? __builtin_ctz(stop) / yy_block_bytes : 4;
    [[maybe_unused]] const char *const from = o;
    for (int k = 0; k < whole; ++k) {
      YY_CHECK(last + yy_message_width - o >= std::ptrdiff_t{yy_block_copy});
      o = avx2_block(o, blocks, (bits >> (8 * k)) & 0xffu);
    }
    YY_CHECK(yy_wrote_their_messages(row, cp, whole * yy_block_bytes, from, o));
    cp += whole * yy_block_bytes;
    if (stop) break;
  }
  _mm256_zeroupper();
  out = o;
  return bytewise(row, cp, end, out, last);
}

/* AVX2 in the processor, and its registers saved by the system. glibc
   asked the processor once at start-up and answers from what it keeps: a
   virtual machine traps every cpuid (25 us each on this project's
   machines, more than a short line's whole scan). Elsewhere cpuid and
   XCR0's SSE and AVX state bits. */
bool avx2_here() {
#ifdef CPU_FEATURE_ACTIVE
  return CPU_FEATURE_ACTIVE(AVX2);
#else
  unsigned a, b, c, d;
  if (!__get_cpuid(1, &a, &b, &c, &d) || !(c & bit_OSXSAVE) || !(c & bit_AVX)) return false;
  unsigned lo, hi;
  __asm__("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
  if ((lo & 6u) != 6u) return false;
  return __get_cpuid_count(7, 0, &a, &b, &c, &d) && (b & bit_AVX2);
#endif
}
#endif

int paths_here = -1; /* asked once: the processor does not change */

} // namespace

int yy_run_paths_here() {
  if (paths_here < 0) {
#if defined(YY_RUN_AVX2)
    paths_here = avx2_here() ? yy_path_avx2 : yy_path_sse2; /* GCOVR_EXCL_BR_LINE: one processor per run */
#elif defined(YY_RUN_SSE2)
    paths_here = yy_path_sse2;
#else
    paths_here = yy_path_plain;
#endif
  }
  return paths_here;
}

int yy_run_path_in_use() {
  const int here = yy_run_paths_here();
  return yy_run_path_forced >= 0 && yy_run_path_forced < here ? yy_run_path_forced : here;
}

char *yy_run_light(const yy_light_row &row, char *cp, const char *end, char *&out, const char *last) {
  switch (row.path) {
#ifdef YY_RUN_AVX2
  case yy_path_avx2: return avx2(row, cp, end, out, last);
#endif
#ifdef YY_RUN_SSE2
  case yy_path_sse2: return sse2(row, cp, end, out, last);
#endif
  case yy_path_plain: return plain(row, cp, end, out, last);
  default: return bytewise(row, cp, end, out, last);
  }
}
