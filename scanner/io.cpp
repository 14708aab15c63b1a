/*
** Platform calls of the scanner module: terminal test, reads, writes and the
** fatal exit. Nothing else in the module touches stdio or the system.
*/
#include <cerrno>
#include <concepts>
#include <cstdio>
#include <cstdlib>
#include <cwchar>

#include <sys/stat.h>
#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif
#if defined(__GLIBC__) && !defined(SCANNER_PORTABLE_STDIO)
#include <stdio_ext.h>
#endif

#include "internal.h"

/*
** The system's descriptor calls and stdio's stream lock, by the names each
** platform gives them. On Windows they are the C runtime's, which keeps the
** descriptors in text mode: its reads turn CR LF into LF and end at a Ctrl-Z,
** its writes turn each LF into CR LF and count the bytes taken from the
** caller's buffer.
*/
#if defined(_WIN32)
static int yy_fileno(std::FILE *stream) { return _fileno(stream); }
static bool yy_isatty(int fd) { return _isatty(fd) > 0; }
/* A count is an unsigned int there: larger writes go a gigabyte at a time. */
static long long yy_write(int fd, const char *data, std::size_t length) {
  constexpr std::size_t most = std::size_t{1} << 30;
  return _write(fd, data, static_cast<unsigned>(length < most ? length : most));
}
static bool yy_is_a_file(int fd) {
  struct _stat64 st {};
  return _fstat64(fd, &st) == 0 && (st.st_mode & _S_IFMT) == _S_IFREG;
}
static void yy_lock(std::FILE *stream) { _lock_file(stream); }
static void yy_unlock(std::FILE *stream) { _unlock_file(stream); }
static long long yy_position(int fd) { return _lseeki64(fd, 0, SEEK_CUR); }
static void yy_stdio_seek(std::FILE *stream, long long to) { _fseeki64(stream, to, SEEK_SET); }
#else
static int yy_fileno(std::FILE *stream) { return fileno(stream); }
static bool yy_isatty(int fd) { return isatty(fd) > 0; }
static long long yy_write(int fd, const char *data, std::size_t length) { return write(fd, data, length); }
static bool yy_is_a_file(int fd) {
  struct stat st {};
  return fstat(fd, &st) == 0 && (S_ISREG(st.st_mode) || S_ISBLK(st.st_mode));
}
static void yy_lock(std::FILE *stream) { flockfile(stream); }
static void yy_unlock(std::FILE *stream) { funlockfile(stream); }
static long long yy_position(int fd) { return lseek(fd, 0, SEEK_CUR); }
static void yy_stdio_seek(std::FILE *stream, long long to) { fseeko(stream, static_cast<off_t>(to), SEEK_SET); }
#endif

/*
** Write all of data to fd, going on after partial writes and after writes a
** signal interrupted (a handler installed without SA_RESTART). Returns how
** many bytes were not written: nonzero only after a real failure, or after a
** write that took nothing, which repeated would never end.
*/
static std::size_t yy_write_all(int fd, const char *data, std::size_t length) {
  while (length > 0) {
    const long long n = yy_write(fd, data, length);
    if (n > 0) {
      data += n;
      length -= static_cast<std::size_t>(n);
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  return length;
}

/*
** What stdio holds for standard output (the prompt, what a yywrap printed,
** another thread's lines) must go out before the batch. Two ways, chosen by
** the C library's FILE:
**
** glibc's shows what it holds (__fpending bytes from _IO_write_base) and its
** own flush cannot be resumed (a signal that interrupts the write under it
** drops the buffer), so the scanner writes those bytes itself with the loop
** above, then empties stdio's buffer: a signal loses nothing. After a failure
** they are dropped, as glibc would, and the error indicator is set.
**
** Every other FILE (musl, the BSDs, macOS, Windows, or a library that calls
** itself glibc without glibc's layout) is stdio's to write: its fflush, which
** a signal may interrupt, and then its bytes are lost and the failure is
** recorded in the error indicator. So is a wide-oriented stream's, which
** holds characters, not bytes. SCANNER_PORTABLE_STDIO forces this way, so
** that it is built and tested on glibc too.
*/
template <class File> /* a template, so that the members are looked up only where used */
concept yy_glibc_file = requires(File *f) {
  { f->_IO_write_base } -> std::convertible_to<char *>;
  { f->_flags } -> std::convertible_to<int>;
};

template <class File>
static bool yy_write_stdio_pending(File *out, int fd) {
#if defined(__GLIBC__) && defined(_IO_ERR_SEEN) && !defined(SCANNER_PORTABLE_STDIO)
  if constexpr (yy_glibc_file<File>) {
    if (std::fwide(out, 0) > 0) return std::fflush(out) == 0;
    const std::size_t pending = __fpending(out);
    const bool written = pending == 0 || yy_write_all(fd, out->_IO_write_base, pending) == 0;
    __fpurge(out);
    return written;
  }
#endif
  static_cast<void>(fd);
  return std::fflush(out) == 0;
}

/*
** A write of the batch failed: set the stream's error indicator, as stdio's
** own write would, so that a program that checks ferror(stdout) sees it. With
** glibc's FILE, the flag itself. Elsewhere the unwritten rest goes through
** stdio, which meets the failure too and records it, or, when the failure
** has passed, writes it. True when the rest was written after all.
*/
template <class File>
static bool yy_record_write_failure(File *out, const char *rest, std::size_t length) {
#if defined(__GLIBC__) && defined(_IO_ERR_SEEN) && !defined(SCANNER_PORTABLE_STDIO)
  if constexpr (yy_glibc_file<File>) {
    out->_flags |= _IO_ERR_SEEN;
    return false;
  }
#endif
  const bool taken = std::fwrite(rest, 1, length, out) == length;
  return std::fflush(out) == 0 && taken;
}

/*
** Standard output gets the batch after what the program wrote through stdio,
** all of it under stdio's lock of the stream: another thread's stdio output
** goes before or after, never inside, and is never written twice or lost.
** With a file descriptor, the batch goes by its own write, which says exactly
** how much it took, so that a write a signal interrupts goes on from there;
** the batch is written even when stdio's bytes could not be. Written behind
** stdio's back, it leaves stdio's idea of the file position stale (a stream
** that was seeked keeps the offset it had): where there is a position (a
** regular file or a block device, as yy_output_begin found), it is read back
** from the descriptor and given to stdio, so that ftell tells the truth and
** later output lands after the batch. Two system calls per batch of 1 MiB. A stream without a descriptor (a memory
** stream, a stream of custom functions) is written and flushed through
** stdio, the only way it has. Data may be null when length is 0: then only
** stdio's pending bytes go out. True when everything was written; after a
** failure stdout's error indicator is set.
*/
bool yy_write_stdout(const char *data, std::size_t length) {
  std::FILE *const out = stdout;
  yy_lock(out);
  bool written = true;
  const int fd = yy_fileno(out);
  if (fd < 0) {
    const bool taken = length == 0 || std::fwrite(data, 1, length, out) == length;
    written = std::fflush(out) == 0 && taken;
  } else {
    const bool pending_written = yy_write_stdio_pending(out, fd);
    const std::size_t unwritten = yy_write_all(fd, data, length);
    if (!pending_written || unwritten > 0)
      written = yy_record_write_failure(out, data + (length - unwritten), unwritten) && pending_written;
    if (yy_out_to_file) yy_stdio_seek(out, yy_position(fd));
  }
  yy_unlock(out);
  return written;
}

[[noreturn]] void yy_fatal_error(const char *message) {
  yy_output_show(); /* what was written before stays written, before the message */
  std::fprintf(stderr, "%s\n", message);
  std::exit(2);
}

/* Runs only when an invariant is broken, in a build that checks them.
   GCOVR_EXCL_START */
void yy_check_failed(const char *condition, const char *file, int line) {
  std::fprintf(stderr, "scanner check failed: %s (%s:%d)\n", condition, file, line);
  std::abort();
}
/* GCOVR_EXCL_STOP */

bool yy_is_terminal(std::FILE *stream) { return yy_isatty(yy_fileno(stream)); }

bool yy_stdout_is_a_file() { return yy_is_a_file(yy_fileno(stdout)); }

/*
** Before every read. An end of file is not remembered: with the stream's
** end-of-file indicator set the C library would answer every later read
** without asking the system, so a terminal after ^D or a file that grew
** would never be read again. An error indicator the stream already has
** stays fatal.
*/
static void yy_before_read(std::FILE *stream) {
  if (std::ferror(stream)) yy_fatal_error("input in scanner failed");
  std::clearerr(stream);
}

/*
** The read stopped on the stream's error indicator, having got some bytes.
** A signal that interrupted it (a handler installed without SA_RESTART) is
** no failure of the input: the indicator is cleared, and the caller reads
** on. A real error is fatal at once when the read got nothing; with bytes in
** hand the indicator stays, the bytes are classified, and the next read
** reports it.
*/
static void yy_read_stopped(std::FILE *stream, std::size_t got) {
  if (errno == EINTR) {
    std::clearerr(stream);
    return;
  }
  if (got == 0) yy_fatal_error("input in scanner failed");
}

std::size_t yy_read_line(std::FILE *stream, char *dst, std::size_t room) {
  yy_before_read(stream);
  std::size_t n = 0;
  while (n < room) {
    errno = 0;
    const int c = std::getc(stream);
    if (c == EOF) {
      if (!std::ferror(stream)) break; /* the end of the file */
      yy_read_stopped(stream, n);
      if (std::ferror(stream)) break; /* a real error: the bytes got go first */
      continue;                       /* interrupted: the line goes on */
    }
    dst[n++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  return n;
}

std::size_t yy_read_block(std::FILE *stream, char *dst, std::size_t room) {
  yy_before_read(stream);
  for (;;) {
    errno = 0;
    const std::size_t n = std::fread(dst, 1, room, stream);
    if (!std::ferror(stream)) return n; /* the bytes, or the end of the file */
    yy_read_stopped(stream, n);
    if (n > 0) return n; /* interrupted or failed, the bytes in hand are this read's */
  }
}
