# cmake -DOBJECT=<file> -DOBJCOPY=<objcopy> [-DOBJDUMP=<objdump> -DNAMES=<file>] -P PrivateNames.cmake
# Makes every name of the scanner module's one relocatable object local but
# the public ones, so that a program's names never meet the module's.
#
# ELF (no NAMES): the hidden names are made local, and the section groups
# (COMDAT) of inline definitions dissolved, so that a program's own inline
# definition of the same name cannot displace the module's.
#
# COFF (NAMES, the public names one a line): COFF has no visibility, so all
# names but those are made local. A COMDAT section (an inline function or
# variable, a .refptr cell that points at a variable) is kept or dropped by
# its key's name whatever the key's binding: one of a program's with the same
# key would displace the module's, whose local references would then point
# into a section that is gone. Each local key is renamed, with a suffix no
# program has, so that the module's sections are its own.
foreach(var OBJECT OBJCOPY)
  if(NOT ${var})
    message(FATAL_ERROR "PrivateNames.cmake: ${var} is not set")
  endif()
endforeach()

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE failed OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(failed)
    message(FATAL_ERROR "${ARGN}: ${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

if(NOT NAMES)
  run(${OBJCOPY} --localize-hidden --remove-section=.group ${OBJECT})
  return()
endif()

if(NOT OBJDUMP)
  message(FATAL_ERROR "PrivateNames.cmake: OBJDUMP is not set")
endif()
run(${OBJCOPY} --keep-global-symbols=${NAMES} ${OBJECT})
run(${OBJDUMP} -h ${OBJECT})
string(REGEX MATCHALL "\\(COMDAT [^ ]+ [0-9]+\\)" comdats "${out}")
set(keys "")
foreach(comdat IN LISTS comdats)
  string(REGEX REPLACE "^\\(COMDAT ([^ ]+) .*" "\\1" key "${comdat}")
  list(APPEND keys ${key})
endforeach()
list(REMOVE_DUPLICATES keys)
file(STRINGS ${NAMES} public)
list(REMOVE_ITEM keys ${public}) # never the case, but a public key keeps its name
set(renames "")
foreach(key IN LISTS keys)
  list(APPEND renames --redefine-sym ${key}=${key}.classify_scanner)
endforeach()
if(renames)
  run(${OBJCOPY} ${renames} ${OBJECT})
endif()
