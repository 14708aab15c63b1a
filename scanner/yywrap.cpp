/*
** The library's yywrap, for programs that have none (a program in another
** language cannot define one): no more input. It sits in an archive member
** of its own, which the linker takes only when nothing else defines the
** name, and in the shared library the program's definition comes first:
** a program's own yywrap always wins.
*/
#include "scanner.h"

int yywrap(void) { return 1; }
