/* Reference: the floor, the fastest program we could write that prints the
   same bytes with at most AVX2 (the widest vectors valgrind counts). Input
   is read in blocks of 1 MiB; AVX2 compares find the first newline 32 bytes
   at a time, so the copy has no test in it. Then 8 input bytes at a time,
   each reduced to one bit (a lowercase letter or not) by vector compares,
   pick one of 256 blocks built at start-up, each holding the 8 messages in
   a row (232 bytes at most, 59 KiB in all), and the block goes out with
   eight 32-byte copies, its length added. Output is written in pieces of
   64 KiB to a pipe (which holds that much, so the reader takes each piece
   while it is still in the caches) and of 1 MiB elsewhere. */
#include <immintrin.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "write_all.h"

enum { in_size = 1 << 20, stride = 8 * 29, copy = 256, widest = 29 };

static unsigned char in[in_size + 32];
static char out[(1 << 20) + 64 * copy];
static char block_text[255 * stride + copy];
static unsigned char block_length[256];

static const char letter[] = "Single lowercase letter\n";
static const char other[] = "Not a single lowercase letter";

/* Where the first newline is among n bytes, or n. */
__attribute__((target("avx2"))) static size_t line_length(const unsigned char *p, size_t n) {
  const __m256i newline = _mm256_set1_epi8('\n');
  size_t i = 0;
  for (; i + 32 <= n; i += 32) {
    const unsigned m = (unsigned)_mm256_movemask_epi8(
        _mm256_cmpeq_epi8(_mm256_loadu_si256((const __m256i *)(p + i)), newline));
    if (m) return i + (size_t)__builtin_ctz(m);
  }
  for (; i < n; i++)
    if (p[i] == '\n') return i;
  return n;
}

static char *one(char *o, unsigned char c) {
  const int is_letter = c >= 'a' && c <= 'z';
  memcpy(o, is_letter ? letter : other, is_letter ? 24 : 29);
  return o + (is_letter ? 24 : 29);
}

/* n input bytes to o, in groups of 32: four blocks each. */
__attribute__((target("avx2"))) static char *classify(char *o, const unsigned char *p, size_t n) {
  const __m256i bias = _mm256_set1_epi8((char)(0x80 - 'a'));
  const __m256i limit = _mm256_set1_epi8((char)(-128 + 26));
  size_t i = 0;
  for (; i + 32 <= n; i += 32) {
    const __m256i v = _mm256_add_epi8(_mm256_loadu_si256((const __m256i *)(p + i)), bias);
    const unsigned bits = (unsigned)_mm256_movemask_epi8(_mm256_cmpgt_epi8(limit, v));
    for (int k = 0; k < 4; k++) {
      const unsigned b = (bits >> (8 * k)) & 0xff;
      const char *src = block_text + b * stride;
#pragma GCC unroll 8
      for (int j = 0; j < copy; j += 32)
        _mm256_storeu_si256((__m256i *)(o + j), _mm256_loadu_si256((const __m256i *)(src + j)));
      o += block_length[b];
    }
  }
  for (; i < n; i++) o = one(o, p[i]);
  return o;
}

int main(void) {
  if (!__builtin_cpu_supports("avx2")) {
    fputs("floor: this processor has no AVX2\n", stderr);
    return 2;
  }
  for (int b = 0; b < 256; b++) {
    char *t = block_text + b * stride;
    for (int j = 0; j < 8; j++) t = one(t, (b >> j) & 1 ? 'a' : 'A');
    block_length[b] = (unsigned char)(t - (block_text + b * stride));
  }
  struct stat st;
  const size_t piece = fstat(1, &st) == 0 && S_ISFIFO(st.st_mode) ? 64 << 10 : 1 << 20;
  const size_t slice = piece / widest; /* input bytes whose output fits a piece */

  memcpy(out, "Enter String: ", 14);
  size_t used = 14;
  ssize_t n;
  while ((n = read(0, in, in_size)) > 0) {
    const size_t count = line_length(in, (size_t)n);
    for (size_t at = 0; at < count;) {
      const size_t take = count - at < slice ? count - at : slice;
      used = (size_t)(classify(out + used, in + at, take) - out);
      at += take;
      write_all(out, used);
      used = 0;
    }
    if (count < (size_t)n) break;
  }
  write_all(out, used);
  return 0;
}
