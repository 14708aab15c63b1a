/* Reference: a plain per-byte table copy, the fastest program of scalar
   code: the newline is found first (memchr), so the copy loop has no test
   in it: per byte, one table lookup picks the message and one fixed 32-byte
   copy writes it, its length in the last byte. Output goes to a large
   buffer, written with write(2) whenever it holds a piece of 1 MiB or more,
   so nothing is ever moved. floor.c does better with vectors. */
#include <string.h>
#include <unistd.h>

#include "write_all.h"

enum { piece = 1 << 20, block = 64 << 10, widest = 32 };
static unsigned char in[block];
static char out[piece + (size_t)block * widest];
static size_t used;

static void drain(int all) {
  if (used >= piece || (all && used > 0)) {
    write_all(out, used);
    used = 0;
  }
}

/* The message of each byte value, padded to widest, its length last. */
static char messages[2][widest];
static const char *message_of[256];

int main(void) {
  memcpy(messages[0], "Not a single lowercase letter", 29);
  messages[0][widest - 1] = 29;
  memcpy(messages[1], "Single lowercase letter\n", 24);
  messages[1][widest - 1] = 24;
  for (int c = 0; c < 256; c++) message_of[c] = messages[c >= 'a' && c <= 'z'];

  memcpy(out, "Enter String: ", 14);
  used = 14;
  ssize_t n;
  while ((n = read(0, in, sizeof in)) > 0) {
    const unsigned char *newline = memchr(in, '\n', (size_t)n);
    const size_t count = newline ? (size_t)(newline - in) : (size_t)n;
    char *p = out + used;
    for (size_t i = 0; i < count; i++) {
      const char *m = message_of[in[i]];
      memcpy(p, m, widest);
      p += (unsigned char)m[widest - 1];
    }
    used = (size_t)(p - out);
    if (newline) break;
    drain(0);
  }
  drain(1);
  return 0;
}
