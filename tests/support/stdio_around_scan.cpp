/*
** A program that links the scanner and writes through stdio before and
** after a scan, beside a timer whose signal interrupts its blocked writes
** (ticker.cpp). By default: "HELLO" through stdio, 400 letters scanned from
** memory, and "BYE" once the timer is stopped (the last flush is the
** program's own, and glibc cannot resume it). Exits 3 when stdout's error
** indicator is set as yylex returns, before anything else flushes. Its
** arguments change that, and may be combined:
**   fill        first fill standard output with 256 KiB of dots by write(2),
**               so that a slow reader keeps every later write waiting;
**   quiet       no HELLO: the batch is the only write, so that its own
**               failure must set the indicator;
**   stuck       every write(2) to standard output returns 0 (the link wraps
**               write): a device that takes nothing, which must fail, not loop;
**   once        only the first does: stdio's bytes fail, the batch goes through;
**   unreadable  scan a stream that fails to read instead: a fatal exit;
**   endless     scan an input that never ends (NULs from a pipe that a
**               thread keeps full), with SIGPIPE ignored: yylex must come
**               back when standard output fails for good;
**   thread      a second thread prints 100,000 numbered lines "T<n>" through
**               stdio while 1,000,000 letters are scanned;
**   calm        the timer's signal reaches no thread (it stays pending): for
**               a C library whose stdio flushes its own bytes, which a
**               signal may cost;
**   seek        stdout is seeked to its end before HELLO, and after the
**               scan ftell must equal the descriptor's offset (exit 5), then
**               "TAIL" is written after fseek(stdout, 0, SEEK_CUR);
**   append      the descriptor is in append mode first (with seek).
** On Windows there is no timer, no wrapped write, no fill, no append and
** no calm.
*/
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#else
#include <fcntl.h>
#include <pthread.h>
#include <sys/time.h>
#include <unistd.h>
#endif

#include "scanner/scanner.h"

int yywrap() { return 1; }

#if !defined(_WIN32)
namespace {
long writes_taking_nothing = 0; /* to standard output, from the start; -1: all */
}

extern "C" ssize_t __real_write(int fd, const void *data, std::size_t length);
extern "C" ssize_t __wrap_write(int fd, const void *data, std::size_t length);
extern "C" ssize_t __wrap_write(int fd, const void *data, std::size_t length) {
  if (fd != 1 || writes_taking_nothing == 0) return __real_write(fd, data, length);
  if (writes_taking_nothing > 0) --writes_taking_nothing;
  return 0;
}
#endif

namespace {

bool has(int argc, char **argv, const char *word) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], word) == 0) return true;
  return false;
}

/* A stream of NULs that never ends: a pipe whose writer thread outlives
   the scan (the process ends it). */
std::FILE *endless_input() {
  int p[2];
#if defined(_WIN32)
  if (_pipe(p, 1 << 16, _O_BINARY) != 0) return nullptr;
  auto write_fd = [](int fd, const char *data, unsigned n) { return _write(fd, data, n); };
#else
  if (pipe(p) != 0) return nullptr;
  auto write_fd = [](int fd, const char *data, std::size_t n) { return write(fd, data, n); };
  std::signal(SIGPIPE, SIG_IGN);
#endif
  std::thread([fd = p[1], write_fd] {
    static const char zeros[1 << 12] = {};
    while (write_fd(fd, zeros, sizeof zeros) > 0 || errno == EINTR) {
    }
  }).detach();
#if defined(_WIN32)
  return _fdopen(p[0], "rb");
#else
  return fdopen(p[0], "r");
#endif
}

long long descriptor_offset() {
#if defined(_WIN32)
  return _lseeki64(1, 0, SEEK_CUR);
#else
  return lseek(1, 0, SEEK_CUR);
#endif
}

} // namespace

int main(int argc, char **argv) {
#if !defined(_WIN32)
  if (has(argc, argv, "stuck")) writes_taking_nothing = -1;
  if (has(argc, argv, "once")) writes_taking_nothing = 1;
  if (has(argc, argv, "fill")) {
    const std::string dots(256 << 10, '.');
    for (std::size_t done = 0; done < dots.size();) {
      const ssize_t n = write(1, dots.data() + done, dots.size() - done);
      if (n > 0) done += static_cast<std::size_t>(n);
      else if (errno != EINTR) return 4;
    }
  }
  if (has(argc, argv, "append")) fcntl(1, F_SETFL, fcntl(1, F_GETFL) | O_APPEND);
  if (has(argc, argv, "calm")) {
    sigset_t alarm;
    sigemptyset(&alarm);
    sigaddset(&alarm, SIGALRM);
    pthread_sigmask(SIG_BLOCK, &alarm, nullptr); /* threads started later inherit it */
  }
#endif
  const bool seek = has(argc, argv, "seek");
  if (seek) std::fseek(stdout, 0, SEEK_END);
  if (!has(argc, argv, "quiet")) std::printf("HELLO");

  std::thread printer;
  if (has(argc, argv, "thread"))
    printer = std::thread([] {
#if !defined(_WIN32)
      /* The timer's signal goes to the scanning thread: stdio's own flush
         in this one cannot resume a write it interrupts, and would fail. */
      sigset_t alarm;
      sigemptyset(&alarm);
      sigaddset(&alarm, SIGALRM);
      pthread_sigmask(SIG_BLOCK, &alarm, nullptr);
#endif
      for (int i = 0; i < 100000; ++i) std::printf("T%d\n", i);
    });
  const std::string letters(printer.joinable() ? 1000000 : 400, 'a');
  if (has(argc, argv, "unreadable")) {
    yyrestart(std::fopen("/", "r"));
  } else if (has(argc, argv, "endless")) {
    yyrestart(endless_input());
  } else {
    yy_scan_string(letters.c_str());
  }
  yylex();
  if (printer.joinable()) printer.join();
  if (std::ferror(stdout)) {
    std::fputs("the error indicator is set\n", stderr);
    return 3;
  }
  if (seek) {
    if (std::ftell(stdout) != descriptor_offset()) {
      std::fprintf(stderr, "ftell says %ld, the descriptor %lld\n", std::ftell(stdout), descriptor_offset());
      return 5;
    }
    std::fseek(stdout, 0, SEEK_CUR);
    std::printf("TAIL");
  }
#if !defined(_WIN32)
  const itimerval off{};
  setitimer(ITIMER_REAL, &off, nullptr);
#endif
  std::printf("BYE");
  return std::fflush(stdout) == 0 ? 0 : 2;
}
