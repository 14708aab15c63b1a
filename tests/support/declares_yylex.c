/*
** A C program as older ones are written: no header, its own declarations
** of what it calls, and no yywrap, so the library's answers 1 at the end of
** the text. It links only if the library's names are the plain C ones.
*/
struct yy_input_buffer;
int yylex(void);
struct yy_input_buffer *yy_scan_string(const char *text);
void yy_delete_buffer(struct yy_input_buffer *b);

int main(void) {
  struct yy_input_buffer *text = yy_scan_string("aB"); /* no newline: its end asks yywrap */
  yylex();
  yy_delete_buffer(text);
  return 0;
}
