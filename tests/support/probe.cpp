/*
 * Records what the scanner module's full actions see and keeps what its output hook is handed, so
 * tests can check both against the model. rule_action adds one token and one output byte per call.
 * output joins the bytes already passed to yy_output_write with the batch still in yy_out_buf. The
 * namespace globals are state shared with the module's hooks, and reset restores them. yywrap
 * defers to on_wrap while counting its calls.
 */
#include "probe.h"

#include "scanner/output.h"
#include "scanner/run.h"

#include <cstring>

namespace probe {

std::vector<Token> tokens;
std::function<bool(int)> on_action;
std::function<int()> on_wrap;
int wrap_calls = 0;
bool output_fails = false;
unsigned light = all_light;

namespace {
std::string written; /* what the output hook was handed */
}

bool rule_action(int action) {
  // True only when the module has put a NUL right after the token and left its scan position
  // there.
  const bool set_up = yytext[yyleng] == '\0' && yy_c_buf_p == yytext + yyleng;
  // Every token leaves one output byte, so the bytes so far give the token's input position: after
  // "aB", with two bytes written, the next token gets 2.
  const std::size_t index = written.size() + static_cast<std::size_t>(yy_out_pos - yy_out_buf); /* bytes so far */
  tokens.push_back({action, std::string(yytext, static_cast<std::size_t>(yyleng)), set_up, index});
  // Indexed by rule number; slot 0 is empty because rules start at 1.
  static constexpr yy_message byte_of[] = {{}, yy_make_message("L"), yy_make_message("N"), yy_make_message("\n")};
  yy_output_message(byte_of[action]);
  if (on_action) return on_action(action);
  return action == rule_newline;
}

std::string output() { return written + std::string(yy_out_buf, yy_out_pos); }

void reset() {
  yy_reset_module();
  tokens.clear();
  written.clear();
  on_action = nullptr;
  light = all_light;
  yy_run_path_forced = -1;
  on_wrap = nullptr;
  wrap_calls = 0;
  output_fails = false;
  allocations_before_failure = -1;
  junk = -1;
}

void go_on_once(std::function<void()> then) {
  on_wrap = [then = std::move(then)] {
    // yywrap has already counted this call, so the first call sees 1 and runs then; later calls
    // see 2 or more and answer 1.
    if (wrap_calls > 1) return 1;
    then();
    return 0;
  };
}

void start_scanner() {
  yy_input_buffer *empty = yy_scan_string("");
  const int wraps = wrap_calls;
  yylex(); /* sets up, then meets the end of the empty text at once */
  // Hides the yywrap call that the empty text triggers, so tests count only their own.
  wrap_calls = wraps;
  yy_delete_buffer(empty);
}

std::string texts() {
  std::string s;
  for (const Token &t : tokens) s += t.text;
  return s;
}

void one_token_per_call() {
  light = none_light;
  on_action = [](int) { return true; };
}

void forget() {
  tokens.clear();
  written.clear();
  yy_out_pos = yy_out_buf;
}

std::string tokens_differ(std::string_view input) {
  const std::string got = picture();
  const std::string want = picture_of(input);
  if (got != want) {
    // Stops at the first differing byte, or at the shorter length when one picture is a prefix of
    // the other.
    std::size_t i = 0;
    while (i < got.size() && i < want.size() && got[i] == want[i]) ++i;
    return "the output differs from the model's at token " + std::to_string(i) + " of " +
           std::to_string(want.size()) + " (" + std::to_string(got.size()) + " written)";
  }
  for (const Token &t : tokens) {
    const std::size_t i = t.index;
    if (i >= input.size() || t.action != model::rule_for(static_cast<unsigned char>(input[i])) ||
        t.text != std::string(1, input[i]) || !t.set_up)
      return "token " + std::to_string(i) + " got rule " + std::to_string(t.action) + " over " +
             std::to_string(t.text.size()) + " bytes" + (t.set_up ? "" : ", not set up");
  }
  return "";
}

std::string not_emptied(const yy_input_buffer *b, std::FILE *f) {
  if (yy_current_buffer != b) return "another buffer is current";
  if (b->status != status_new || yy_n_chars != 0 || b->chars[0] != '\0' || b->chars[1] != '\0')
    return "the buffer is not empty and new";
  if (yytext != b->chars || yy_c_buf_p != b->chars) return "the positions are not at the start";
  if (yyin != f || b->stream != f) return "the stream is not read again";
  return "";
}

std::string picture() { return output(); }

std::string picture_of(std::string_view input) {
  std::string s;
  // Maps rule numbers 1 to 3 to their bytes; a rule 0 would show as "?".
  for (char c : input) s += "?LN\n"[model::rule_for(static_cast<unsigned char>(c))];
  return s;
}

} // namespace probe

int yywrap() {
  ++probe::wrap_calls;
  return probe::on_wrap ? probe::on_wrap() : 1;
}

/* The output hook: the test build keeps what the module writes. */
bool yy_output_write(const char *data, std::size_t length) {
  probe::written.append(data, length);
  // The bytes are kept even when the hook answers that it failed.
  return !probe::output_fails;
}
