/*
** c_consumer: a C program that scans with the library. It writes "ab" to a
** temporary file of its own, restarts the scanner on it, and when the file
** ends its yywrap makes a string current once, "Cd" and a newline,
** so that it prints what `printf 'abCd\n' | classify` prints. It then checks
** what the scanner left in its variables, and that the names the module
** keeps to itself (yy_hold_char, input, yyunput, yy_fatal_error) are this
** program's own: a difference goes to standard error, and the status is 1.
**
** Built against the installed package:
**   find_package(classify CONFIG) + target_link_libraries(... classify::scanner)
**   cc -std=c99 c_consumer.c $(pkg-config --cflags --libs classify-scanner)
*/
#include <stdio.h>
#include <string.h>

#include "scanner/scanner.h"

/* Names the module has too, privately: these are the program's. */
int yy_hold_char = 12345;
static int fatal_errors;
void yy_fatal_error(const char *message) {
  fprintf(stderr, "c_consumer: %s\n", message);
  ++fatal_errors;
}
int input(void) { return 'i'; }
void yyunput(int c) { yy_hold_char = c; }

static int failures;
static void expect(int holds, const char *what) {
  if (holds) return;
  fprintf(stderr, "c_consumer: not so: %s\n", what);
  ++failures;
}

/* At the end of the file, a string made current once; at its end, no more. */
static yy_input_buffer *string_buffer;
static int wraps;
int yywrap(void) {
  ++wraps;
  if (string_buffer) return 1;
  string_buffer = yy_scan_string("Cd\n");
  return 0;
}

int main(void) {
  FILE *file = tmpfile();
  yy_input_buffer *file_buffer;
  if (!file) {
    perror("c_consumer: tmpfile");
    return 2;
  }
  fputs("ab", file);
  rewind(file);
  file_buffer = yy_create_buffer(NULL, 64); /* made current, then restarted on the file */
  yy_switch_to_buffer(file_buffer);
  yyrestart(file);
  expect(yyin == file, "yyrestart makes the file yyin");

  fputs("Enter String: ", stdout);
  expect(yylex() == 0, "yylex returns 0 at the newline");

  expect(wraps == 1, "the program's yywrap is called once, at the end of the file");
  expect(yyin == NULL, "a string has no stream");
  expect(yyout == stdout, "yyout is stdout");
  expect(yyleng == 1 && strcmp(yytext, "\n") == 0, "the newline is the last token");
  expect(yy_hold_char == 12345, "yy_hold_char keeps the program's value");
  yyunput(54321);
  expect(yy_hold_char == 54321 && input() == 'i', "yyunput and input are the program's");
  expect(fatal_errors == 0, "no call reaches the program's yy_fatal_error");

  yy_delete_buffer(string_buffer);
  yy_delete_buffer(file_buffer);
  fclose(file);
  if (fflush(stdout) != 0 || ferror(stdout)) return 2;
  return failures ? 1 : 0;
}
