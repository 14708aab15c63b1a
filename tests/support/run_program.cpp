/*
** What running a program looks like on every platform: the commands that
** start the build's programs, the waits, and the one-call run. The sessions
** themselves are run_program_posix.cpp and run_program_windows.cpp.
*/
#include "run_program.h"

namespace run {

std::vector<std::string> command(const char *program, std::vector<std::string> arguments) {
  /* RUN_EMULATOR: the emulator's command, as string literals, when the
     build's programs run under one (CMAKE_CROSSCOMPILING_EMULATOR). */
  std::vector<std::string> c{
#if defined(RUN_EMULATOR)
      RUN_EMULATOR,
#endif
      program};
  c.insert(c.end(), arguments.begin(), arguments.end());
  return c;
}

bool emulated() {
#if defined(RUN_EMULATOR)
  return true;
#else
  return false;
#endif
}

std::vector<std::string> in_shell(const char *script, std::vector<std::string> command) {
  command.insert(command.begin(), {"/bin/sh", "-c", script, "sh"});
  return command;
}

void Session::pause(int ms) {
  for (const Deadline end(ms); !end.passed();)
    if (!pump(end.left_ms())) break;
}

bool Session::read_until(std::string_view needle, int timeout_ms) {
  const Deadline deadline(timeout_ms);
  while (result_.out.find(needle) == std::string::npos)
    if (deadline.passed() || !pump(deadline.left_ms(100))) return false;
  return true;
}

Result run_classify(In in, std::string_view input, Out out) {
  Options options;
  options.in = in;
  options.out = out;
  if (in == In::file) options.file = std::string(input);
  Session session(options);
  if (in == In::pipe || in == In::terminal) session.send(input);
  return session.finish();
}

} // namespace run
