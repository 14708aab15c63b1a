/*
** The same from C: the header is C's too. A program with nothing to do at
** the end of its input defines no yywrap; the library's answers 1.
*/
#include "scanner/scanner.h"

int main(void) {
  yy_input_buffer *text = yy_scan_string("aB\n"); /* a private copy, now current */
  yylex();                /* the rule actions classify 'a' and 'B'; the newline returns */
  yy_delete_buffer(text); /* releases the copy and the record */
  return 0;
}
