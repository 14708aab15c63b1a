# The installed scanner library, scanner (classify::scanner, file
# libclassify-scanner): the module with the program's rules and hooks, and a
# yywrap that answers 1 for programs that have none. It defines as global
# names only those that scanner/scanner.h marks YY_EXPORT, so that the
# module's private names (input, yyunput, yy_hold_char, yy_fatal_error, the
# tables...) never meet a program's own:
# - shared (BUILD_SHARED_LIBS=ON; ELF only): the module is built with hidden
#   visibility, and the marked names alone are in the dynamic symbol table;
#   yywrap keeps default visibility and is called through the symbol table
#   (no -Bsymbolic), so that a program's own comes first;
# - static (the default): the module's objects are linked into one
#   relocatable object in which every other name is made local: the hidden
#   ones on ELF, all but the marked names on Windows, where there is no
#   visibility. The library's yywrap stays an archive member of its own,
#   which the linker takes only when nothing else defines the name.
# Only this library follows BUILD_SHARED_LIBS: the test builds of the module
# stay static, with every name global for the tests.

if(WIN32 AND BUILD_SHARED_LIBS)
  message(FATAL_ERROR "BUILD_SHARED_LIBS=ON: the scanner library is static only on Windows. "
    "A DLL's calls are bound when the DLL is linked, so it could not call the program's own "
    "yywrap. Configure with BUILD_SHARED_LIBS=OFF.")
endif()

# The marked names, read from the header: one declaration a line, the name
# just before its "(" or ";". The header changing configures the build again.
set(scanner_header ${PROJECT_SOURCE_DIR}/scanner/scanner.h)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${scanner_header})
file(STRINGS ${scanner_header} marked REGEX "^(extern )?YY_EXPORT ")
set(SCANNER_PUBLIC_NAMES "")
foreach(declaration IN LISTS marked)
  if(NOT declaration MATCHES "([A-Za-z_][A-Za-z0-9_]*) *[(;]")
    message(FATAL_ERROR "scanner.h: no name in the marked declaration '${declaration}'")
  endif()
  list(APPEND SCANNER_PUBLIC_NAMES ${CMAKE_MATCH_1})
endforeach()
set(SCANNER_PUBLIC_NAMES_FILE ${CMAKE_BINARY_DIR}/scanner_public_names.txt)
list(JOIN SCANNER_PUBLIC_NAMES "\n" names)
file(CONFIGURE OUTPUT ${SCANNER_PUBLIC_NAMES_FILE} CONTENT "${names}\n") # rewritten only when they change

set(scanner_rules ${PROJECT_SOURCE_DIR}/scanner/rules.h)
set(scanner_hooks ${PROJECT_SOURCE_DIR}/scanner/hooks.cpp)
set(scanner_yywrap ${PROJECT_SOURCE_DIR}/scanner/yywrap.cpp)

# The library's objects: hidden visibility, with inline variables (the
# tables) as ordinary weak symbols, not the GNU "unique" kind, which objcopy
# leaves global; and no exceptions, which the module neither throws nor
# catches, so that no build of it (a debug build with coverage counters
# included) refers to the C++ runtime's personality routine: the library
# needs the C library alone, and a C program links it with the C compiler.
function(scanner_library_objects target)
  set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_compile_options(${target} PRIVATE
    $<$<AND:$<CXX_COMPILER_ID:GNU>,$<NOT:$<PLATFORM_ID:Windows>>>:-fno-gnu-unique>
    $<IF:$<CXX_COMPILER_ID:MSVC>,/EHs-c-,-fno-exceptions>)
endfunction()

if(BUILD_SHARED_LIBS)
  scanner_module(scanner SHARED RULES ${scanner_rules} HOOKS ${scanner_hooks} ${scanner_yywrap})
  scanner_library_objects(scanner)
  set_target_properties(scanner PROPERTIES
    VERSION ${PROJECT_VERSION}
    SOVERSION ${PROJECT_VERSION_MAJOR}
    # Linked by the C compiler: the module needs the C library alone, and a
    # program in any language loads it without the C++ runtime.
    LINKER_LANGUAGE C)
else()
  scanner_module(scanner_objects OBJECT RULES ${scanner_rules} HOOKS ${scanner_hooks})
  add_library(scanner_yywrap OBJECT ${scanner_yywrap})
  target_link_libraries(scanner_yywrap PRIVATE project_warnings)
  foreach(objects scanner_objects scanner_yywrap)
    scanner_library_objects(${objects})
  endforeach()

  if(NOT CMAKE_OBJCOPY OR (WIN32 AND NOT CMAKE_OBJDUMP))
    message(FATAL_ERROR "objcopy or objdump not found: they make the scanner library's private names local (binutils)")
  endif()
  # cmake/PrivateNames.cmake says how, for ELF and for COFF (Windows).
  set(localize -DOBJCOPY=${CMAKE_OBJCOPY})
  if(WIN32)
    list(APPEND localize -DOBJDUMP=${CMAKE_OBJDUMP} -DNAMES=${SCANNER_PUBLIC_NAMES_FILE})
  endif()
  # The partial link goes through the compiler, with the flags that choose
  # the machine (-m32 on a 64-bit compiler) and no others: a sanitizer's or
  # coverage's flags would bring their runtime libraries into the object.
  separate_arguments(machine NATIVE_COMMAND "${CMAKE_CXX_FLAGS}")
  list(FILTER machine INCLUDE REGEX "^(-m(16|32|64|x32)|-m(big|little)-endian|--target=.*)$")

  set(dir ${CMAKE_CURRENT_BINARY_DIR}/scanner_library)
  set(module ${dir}/scanner_module${CMAKE_CXX_OUTPUT_EXTENSION})
  set(wrap ${dir}/yywrap${CMAKE_CXX_OUTPUT_EXTENSION})
  add_custom_command(OUTPUT ${module} ${wrap}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${CMAKE_CXX_COMPILER} ${machine} -r -nostdlib -o ${module} $<TARGET_OBJECTS:scanner_objects>
    COMMAND ${CMAKE_COMMAND} ${localize} -DOBJECT=${module} -P ${PROJECT_SOURCE_DIR}/cmake/PrivateNames.cmake
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_OBJECTS:scanner_yywrap> ${wrap}
    DEPENDS $<TARGET_OBJECTS:scanner_objects> $<TARGET_OBJECTS:scanner_yywrap> ${SCANNER_PUBLIC_NAMES_FILE}
      ${PROJECT_SOURCE_DIR}/cmake/PrivateNames.cmake
    COMMENT "Linking the scanner module into one object whose only global names are the public ones"
    COMMAND_EXPAND_LISTS VERBATIM)
  # Objects alone, no sources: an importing project records no language of
  # the library's and links with its own (a C project with the C compiler).
  add_library(scanner STATIC ${module} ${wrap})
  set_target_properties(scanner PROPERTIES LINKER_LANGUAGE C)
  target_include_directories(scanner PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>)
endif()

add_library(classify::scanner ALIAS scanner)
set_target_properties(scanner PROPERTIES
  OUTPUT_NAME classify-scanner  # libclassify-scanner: no clash with other scanners
  PUBLIC_HEADER ${scanner_header})
target_include_directories(scanner INTERFACE $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/classify>)
