/* The reference programs' one write: all of it to standard output, or exit
   2 (a reference program that lost output would not be a reference). */
#pragma once
#include <stddef.h>
#include <unistd.h>

static void write_all(const char *p, size_t n) {
  while (n > 0) {
    const ssize_t w = write(1, p, n);
    if (w <= 0) _exit(2);
    p += w;
    n -= (size_t)w;
  }
}
