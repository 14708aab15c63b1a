/* The output batch: what the rule messages are appended to (output.h). */
#include "output.h"

#include <cstdio>

#include "internal.h"

char yy_out_buf[yy_out_capacity];

/* The last place where a message fits in a batch of block bytes. */
static constexpr const char *yy_last_in_block(std::size_t block) { return yy_out_buf + (block - yy_message_width); }

char *yy_out_pos = yy_out_buf;
const char *yy_out_last = yy_last_in_block(yy_out_capacity);
bool yy_out_to_terminal = false;
bool yy_out_to_file = false;
bool yy_out_failed = false;

void yy_output_begin() {
  yy_out_to_file = yy_stdout_is_a_file();
  yy_out_last = yy_last_in_block(yy_out_to_file ? yy_out_capacity : yy_cached_block);
  yy_out_to_terminal = yy_is_terminal(stdout);
}

void yy_output_reset() {
  yy_out_pos = yy_out_buf;
  yy_out_last = yy_last_in_block(yy_out_capacity);
  yy_out_to_terminal = false;
  yy_out_to_file = false;
  yy_out_failed = false;
}

/* Every way out of the scan loop flushes (yywrap, echo, a fatal exit, the
   return) or refills: the lag check stands here and in the refill. */
void yy_output_flush() {
  YY_CHECK(yy_nothing_lags());
  const auto length = static_cast<std::size_t>(yy_out_pos - yy_out_buf);
  yy_out_pos = yy_out_buf;
  /* A failed write has set stdout's error indicator, which the program
     checks; yylex stops at the end of the token in hand. */
  if (length && !yy_output_write(yy_out_buf, length)) yy_out_failed = true;
}

/* A line-buffered terminal would keep a partial line: stdio's bytes too. */
void yy_output_show() {
  yy_output_flush();
  yy_write_stdout(nullptr, 0);
}

void yy_echo(const char *text, std::size_t length) {
  yy_output_flush(); /* the echo must come after what the rules wrote */
  std::fwrite(text, length, 1, yyout);
}
