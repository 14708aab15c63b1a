# cmake -D COMMAND=<command, a list> -D EXPECTED=<text> -P expect_output.cmake
# A test of a program's whole run: it passes when the command exits with
# status 0 and prints exactly the expected text on standard output ("\n" in
# it stands for a line break; CR LF, as Windows writes it, counts as one).
# CTest's own output check would ignore the status: an example that printed
# and then crashed would pass.
execute_process(COMMAND ${COMMAND} OUTPUT_VARIABLE out RESULT_VARIABLE status)
string(REPLACE "\r\n" "\n" out "${out}")
string(REPLACE "\\n" "\n" expected "${EXPECTED}")
if(NOT status STREQUAL "0")
  message(FATAL_ERROR "exit status ${status}, not 0; output:\n${out}")
endif()
if(NOT out STREQUAL expected)
  message(FATAL_ERROR "printed:\n${out}\nnot:\n${expected}")
endif()
