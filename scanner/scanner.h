/*
** The scanner module's programming interface: the input buffer record and the
** routines and variables that code outside the module may use.
**
** The scanner reads bytes from a buffer, the current buffer, runs its
** automaton over them and calls a rule action for each token. A buffer either
** reads a stream (stdio FILE) and is refilled from it, or holds text in
** memory and is never refilled. yyrestart or yy_init_buffer turns a memory
** buffer into a stream buffer over the same array: it is emptied and reads
** the stream into that array, and a caller's area (yy_scan_buffer) cannot
** grow, so a token longer than the area is an overflow. An array of the
** scanner's own with capacity 0 grows to 16384 bytes when it must read.
** One buffer at most is current; the others keep their place until they are
** made current again.
**
** The program supplies yywrap(), or takes the library's, which answers 1
** (no more input). The scanner's routines run on one thread and none is
** reentrant; the program's other threads may use stdio meanwhile. A misuse
** that the scanner detects ends the process: it writes one line on standard
** error and exits with status 2 (no routine returns an error). What the rule
** actions wrote to standard output is out before that.
**
** The rules' messages go to standard output (whatever yyout is), after what
** the program wrote there through stdio, under stdio's lock of stdout:
** another thread's stdio output lands before or after a batch of messages,
** never inside it, and is never lost or written twice. With a file
** descriptor they go by write(2), and then stdio is given the descriptor's
** position, so that ftell(stdout) is true and later output lands after
** them; without one (a memory stream, a stream of custom functions) through
** stdio and a flush. A read or a write of the messages that a signal
** interrupts (a handler installed without SA_RESTART) goes on where it
** stopped; it is no error. The bytes stdio holds for stdout go first: with
** the GNU C library the scanner writes them itself, so a signal loses none
** of them either; every other C library writes them with its own fflush,
** which a signal may interrupt, and then they are lost and the failure is
** recorded. A write that fails (a full device, a closed descriptor, a pipe
** without a reader while SIGPIPE is ignored, a write that takes nothing)
** sets stdout's error indicator at once, so a program that checks
** ferror(stdout) after yylex sees it; what failed is lost, and yylex
** returns at the end of the token in hand (see yylex).
*/
#pragma once

/*
** One header for C (C99 and later) and C++: plain C types, C linkage, and
** (void) for routines without parameters, so that a C program, a C++
** program and any language's foreign function interface reach the same
** names.
*/
#include <stdint.h>
#include <stdio.h>

/*
** The mark of a public name: what the library exports, each name marked once
** here. The module is built with hidden visibility on ELF, where the mark
** makes a name visible; the shared library exports the marked names alone,
** and the static one makes every other name local to the module. Windows
** has no visibility: there the build reads the marked names from this
** header and keeps only them global.
*/
#if defined(__GNUC__) && !defined(_WIN32)
#define YY_EXPORT __attribute__((visibility("default")))
#else
#define YY_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Values of yy_input_buffer::status. */
enum {
  status_new = 0,         /* nothing scanned since creation or the last flush */
  status_normal = 1,      /* scanning under way */
  status_eof_pending = 2  /* the stream is dry but an unfinished token remains */
};

/*
** One input buffer. Its data are chars[0 .. count-1], where count is
** yy_n_chars while the buffer is current and saved_count otherwise, and the
** two bytes after the data are always NUL: the end-of-buffer markers. A NUL
** inside the data is an ordinary byte. Callers read these fields; they
** change them only through the routines below. A buffer in status_new
** takes yyin as its stream at the first NUL it meets while current, a data
** byte or its first marker: a memory buffer then holds the stream yyin
** was, which it does not read (it is not refillable).
*/
typedef struct yy_input_buffer yy_input_buffer;
struct yy_input_buffer {
  FILE *stream;              /* where refills read; null over memory at first */
  char *chars;               /* capacity + 2 bytes                          */
  char *saved_pos;           /* scan position while not current             */
  uint32_t capacity;         /* room for data, the two markers not counted  */
  int32_t saved_count;       /* data bytes held, while not current          */
  int32_t owns_chars;        /* chars allocated here: may grow, freed on delete */
  int32_t interactive;       /* stream is a terminal: refill a line at a time */
  int32_t line_start;        /* set whenever emptied; read by nobody        */
  int32_t refillable;        /* may be refilled from yyin                   */
  int32_t status;            /* status_new, status_normal, status_eof_pending */
};

/*
** The stream that refills read. It follows the current buffer: every switch,
** yyrestart and yy_load_buffer_state set it to that buffer's stream (null for
** a memory buffer). Set before the first yylex, it is what that call reads
** when no buffer is current then: the call makes a buffer for it (stdin if
** it is still null). A buffer made current before the first yylex brings
** its own stream instead, and one created without a stream reads nothing:
** attach one with yyrestart(stream), or yy_init_buffer(b, stream) and then
** yy_load_buffer_state(). In yywrap, setting it and returning 0 goes on
** reading the new stream in the current buffer.
*/
extern YY_EXPORT FILE *yyin;
/* Where the default action echoes text that no rule matches (no rule of
   classify leaves any); stdout if still null at the first yylex. */
extern YY_EXPORT FILE *yyout;
/* The current token while a rule action runs: yyleng bytes at yytext,
   followed by a NUL that the scanner put there. Points into the current
   buffer; valid until the scanner moves on. */
extern YY_EXPORT char *yytext;
extern YY_EXPORT int32_t yyleng;

/*
** Scan the current buffer, running a rule action per token; returns 0 when
** the newline rule matches, when the input ends (yywrap answered nonzero),
** or when a write of the messages to standard output has failed (the
** error indicator is set), at the end of the token in hand: nobody reads
** what would follow, and an endless input would never end the call. A
** further call resumes where the last one stopped. The first call sets
** the scanner up: yyin and yyout default to stdin and stdout, and with no
** buffer current it makes one of 16384 bytes for yyin. A stream is read
** again after its end of file: a terminal after ^D, a file that grew. A
** buffer that met its end while yywrap made another current meets its end
** again when it is made current later. The first call also sizes the
** blocks the messages go out in: 1 MiB to a regular file, 64 KiB elsewhere.
** Fatal: "input in scanner failed" (a read error), "fatal error - scanner
** input buffer overflow" (a token that cannot fit: growth impossible, over
** 2^31 bytes, or in a memory buffer), "out of dynamic memory in
** yy_create_buffer()".
*/
YY_EXPORT int yylex(void);

/*
** Supplied by the program that links the scanner: called when the input is
** exhausted. Return nonzero when no more input follows (yylex returns 0).
** Return 0 after arranging more: point yyin at another stream (the current
** buffer restarts on it), or make another buffer current with
** yy_switch_to_buffer or a yy_scan_* routine (scanning goes on there). The
** scanner's pending output is written before yywrap runs, so it may write
** or exit. If it leaves no buffer current, one is made for yyin.
**
** The library has one for programs that have none, which answers 1; a
** program's own always replaces it. A C++ file that defines yywrap must
** include this header first: without this declaration its yywrap has C++
** linkage, another name, and the library's is used silently.
*/
YY_EXPORT int yywrap(void);

/* ---- Stream buffers ---------------------------------------------------- */

/*
** A new buffer of size bytes (plus the two markers) reading stream, which
** may be null until yyrestart or a switch attaches one. Not made current.
** Owned by the caller: release it with yy_delete_buffer. Never null.
** Fatal: "out of dynamic memory in yy_create_buffer()" (also for size < 0).
*/
YY_EXPORT yy_input_buffer *yy_create_buffer(FILE *stream, int32_t size);

/* Empty b and attach it to stream (null: it reads nothing), refillable, a
   terminal if isatty says so. If b is current, yyin follows at the next
   yy_load_buffer_state (yyrestart does both). Null: nothing. */
YY_EXPORT void yy_init_buffer(yy_input_buffer *b, FILE *stream);

/* Discard b's unread text: it is empty, in status_new, and its next refill
   reads its stream afresh. Null: nothing. If b is current, the scanner's
   position and yyin are reloaded from it. */
YY_EXPORT void yy_flush_buffer(yy_input_buffer *b);

/* Load the scanner's position, count and yyin from the current buffer's
   saved fields (none current: nothing). The switching routines call it. */
YY_EXPORT void yy_load_buffer_state(void);

/* Make the current buffer (a new one of 16384 bytes if none is current)
   empty and reading stream; its array and capacity are kept. */
YY_EXPORT void yyrestart(FILE *stream);

/* ---- Switching buffers and scanning memory ------------------------------ */

/*
** Make b current. The old current buffer keeps its position (its text is
** left whole) and resumes there when it is made current again; nothing is
** released. b equal to the current buffer: nothing happens. Null: no buffer
** is current (the next yylex makes one for yyin). b must be a live buffer.
*/
YY_EXPORT void yy_switch_to_buffer(yy_input_buffer *b);

/*
** Release b: its record and, when the scanner allocated it, its array (a
** caller's area given to yy_scan_buffer stays the caller's). Null: nothing.
** Deleting the current buffer leaves none current. b must not be used again.
*/
YY_EXPORT void yy_delete_buffer(yy_input_buffer *b);

/*
** Scan a caller's area in place: base[0 .. size-3] is the text, and the last
** two bytes must be NUL. Returns the new buffer, already current; null when
** size < 2, a last byte is not NUL, or the text exceeds 2^31 - 1 bytes, and
** then nothing changes and no byte past base[size-1] is read. The area stays
** the caller's and must stay valid and writable while the buffer lives: the
** scanner writes into it as it scans. Fatal: "out of dynamic memory in
** yy_scan_buffer()".
*/
YY_EXPORT yy_input_buffer *yy_scan_buffer(char *base, uint32_t size);

/*
** Scan a private copy of count bytes (NULs included); the caller's bytes are
** only read. Returns the new buffer, already current; never null. Fatal:
** "bad buffer in yy_scan_bytes()" (count < 0 or count + 2 over 2^31 - 1),
** "out of dynamic memory in yy_scan_bytes()", "out of dynamic memory in
** yy_scan_buffer()".
*/
YY_EXPORT yy_input_buffer *yy_scan_bytes(const char *bytes, int32_t count);

/* The same for a NUL-terminated text, its terminator not included. */
YY_EXPORT yy_input_buffer *yy_scan_string(const char *text);

#ifdef __cplusplus
}
#endif
