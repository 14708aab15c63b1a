#!/bin/sh
# What a user installs, checked as a user would use it: build the program
# and library alone (the install preset, no test libraries) and install them
# into a staging prefix; check that the library defines the public names and
# no others, and that its header compiles as C and as C++; build the consumer
# example against it with find_package and with pkg-config and a plain
# compiler command, and check that it classifies files exactly as
# `cat FILES | classify` does; build the C consumer with the C compiler alone,
# through pkg-config and through a C project's find_package, and check that
# its own yywrap and its own definitions of the module's private names win;
# uninstall and check that nothing is left; the same with a shared library
# (BUILD_SHARED_LIBS=ON) in a prefix of its own: its exported names and
# needs, classify run from there, the C consumer linked to it, and Python's
# ctypes scanning a string with it; lint the manual page; build the Debian
# package (the package preset), check its dependencies, list it, lint it,
# unpack it and run the unpacked program.
set -eu
cd "$(dirname "$0")/.."
work=$(mktemp -d /tmp/classify-package.XXXXXX)
trap 'rm -rf "$work"' EXIT
stage=$work/stage
status=0
# The names the library defines: the design's 12 routines and 4 variables,
# yywrap among them (the library's own, which a program's replaces).
public="yy_create_buffer yy_delete_buffer yy_flush_buffer yy_init_buffer yy_load_buffer_state
  yy_scan_buffer yy_scan_bytes yy_scan_string yy_switch_to_buffer yyin yyleng yylex yyout yyrestart
  yytext yywrap"
public=$(echo $public | tr ' ' '\n' | LC_ALL=C sort | tr '\n' ' ')
defines_public_names() { # label, names defined (one a line)
  names=$(LC_ALL=C sort | tr '\n' ' ')
  if [ "$names" = "$public" ]; then echo "  $1: the $(echo $names | wc -w) public names and no others"; else
    echo "  $1 defines: $names"; status=1; fi
}

echo "== the program and library alone, installed into a staging prefix"
cmake --workflow --preset install >/dev/null
cmake --install build-install --prefix "$stage" >/dev/null
(cd "$stage" && find . -type f | sort)

echo "== the static library's names, and the header as C and as C++"
nm -g --defined-only "$stage/lib/libclassify-scanner.a" | awk 'NF == 3 { print $3 }' |
  defines_public_names libclassify-scanner.a
echo '#include "scanner/scanner.h"' >"$work/header.c"
cp "$work/header.c" "$work/header.cpp"
for compiler in gcc clang; do
  for std in c99 c11 c17 c2x; do
    $compiler -std=$std -Wall -Wextra -Wpedantic -Wstrict-prototypes -Werror -fsyntax-only \
      -I"$stage/include/classify" "$work/header.c" || status=1
  done
  for std in c++11 c++17 c++20; do
    ${compiler%cc}++ -std=$std -Wall -Wextra -Wpedantic -Werror -fsyntax-only \
      -I"$stage/include/classify" "$work/header.cpp" || status=1
  done
done
echo "  compiles as C99, C11, C17 and C2x and as C++11, C++17 and C++20, by gcc and clang"

echo "== consumer, through find_package"
cmake -S examples/consumer -B "$work/consumer" -G Ninja -DCMAKE_PREFIX_PATH="$stage" >/dev/null
cmake --build "$work/consumer" >/dev/null
by_cmake=$work/consumer/classify_files

echo "== consumer, through pkg-config and a plain compiler command"
by_pkgconfig=$work/classify_files
# shellcheck disable=SC2046 # the flags are words
c++ -std=c++17 -Wall -Wextra -o "$by_pkgconfig" examples/consumer/classify_files.cpp \
  $(PKG_CONFIG_PATH="$stage/lib/pkgconfig" pkg-config --cflags --libs classify-scanner)

# Files whose text runs together: a line across files, files without a
# newline, an empty file, NUL bytes at a file's end, and text that spans
# several refills.
mkdir "$work/in"
printf 'ab' >"$work/in/a1"; printf 'Cd\nnot classified' >"$work/in/a2"
printf 'x\000' >"$work/in/b1"; : >"$work/in/b2"; printf 'y\000z' >"$work/in/b3"
printf 'one file, one line\n' >"$work/in/c1"
head -c 40000 /dev/urandom | tr '\n' 'n' >"$work/in/d1"
head -c 30000 /dev/urandom | tr '\n' 'N' >"$work/in/d2"
same_as_classify() { # label, input given to classify, consumer command...
  label=$1 feed=$2; shift 2
  sh -c "$feed" | build-install/classify >"$work/want"
  "$@" >"$work/got"
  if cmp -s "$work/want" "$work/got"; then
    echo "  $label: $(wc -c <"$work/got") bytes, the same as classify's"
  else
    echo "  MISMATCH: $label"; status=1
  fi
}
for files in "a1 a2" "b1 b2 b3" "c1" "d1 b2 d2 a1" "b2"; do
  paths=$(for f in $files; do printf '%s ' "$work/in/$f"; done)
  # shellcheck disable=SC2086 # paths are words
  for way in find_package pkg-config; do
    consumer=$by_cmake
    [ $way = pkg-config ] && consumer=$by_pkgconfig
    same_as_classify "$way, files $files" "cat $paths" "$consumer" $paths
  done
done
printf 'aB\n' >"$work/in/line"
same_as_classify "find_package, no files: standard input" "cat $work/in/line" sh -c "\"$by_cmake\" <$work/in/line"

# The C consumer writes ab to a file, and its yywrap makes Cd and a newline
# current: what classify prints for abCd and a newline, and nothing on
# standard error (where it reports a value that is not its own).
printf 'abCd\n' | build-install/classify >"$work/c_want"
c_consumer_runs() { # label, command...
  label=$1; shift
  "$@" >"$work/got" 2>"$work/err" && code=0 || code=$?
  if [ $code = 0 ] && cmp -s "$work/c_want" "$work/got" && [ ! -s "$work/err" ]; then
    echo "  $label: as classify; its yywrap, yy_hold_char, input, yyunput and yy_fatal_error are its own"
  else
    echo "  FAILED: $label: status $code"; cat "$work/err"; status=1
  fi
}
c_flags="-std=c99 -Wall -Wextra -Wpedantic -Werror"
c_consumer_builds() { # prefix, folder: the C consumer by the C compiler alone, both ways
  # shellcheck disable=SC2046,SC2086 # the flags are words
  cc $c_flags -o "$2/by_pkgconfig" examples/c_consumer/c_consumer.c \
    $(PKG_CONFIG_PATH="$1/lib/pkgconfig" pkg-config --cflags --libs classify-scanner)
  # A C project: it has no C++ compiler to link with, so this builds only if
  # the package asks for none.
  cmake -S examples/c_consumer -B "$2/c_project" -G Ninja -DCMAKE_PREFIX_PATH="$1" >/dev/null
  cmake --build "$2/c_project" -v | sed -n 's|^.*: && \([^ ]*\) .* -o c_consumer .*|  the C project linked by \1|p'
}
echo "== the C consumer, by the C compiler alone"
mkdir "$work/c_static"
c_consumer_builds "$stage" "$work/c_static"
c_consumer_runs "pkg-config" "$work/c_static/by_pkgconfig"
c_consumer_runs "find_package in a C project" "$work/c_static/c_project/c_consumer"

echo "== uninstall"
cmake --build build-install --target uninstall >/dev/null
# Every file goes, and every folder the install made: the staging prefix
# did not exist before it, so nothing of it may be left.
if [ -e "$stage" ]; then echo "left behind:"; find "$stage" | sort; status=1; else echo "nothing left behind"; fi
# A folder that was there before stays, empty or not.
mkdir -p "$stage/bin" "$stage/share/man/man1"
cmake --install build-install --prefix "$stage" >/dev/null
cmake --build build-install --target uninstall >/dev/null
if [ "$(cd "$stage" && find . | sort | tr '\n' ' ')" = ". ./bin ./share ./share/man ./share/man/man1 " ]; then
  echo "the folders that were there before stay"
else
  echo "the uninstall removed a folder it did not make:"; find "$stage" | sort; status=1
fi

echo "== a shared library (BUILD_SHARED_LIBS=ON), installed into a prefix of its own"
shared=$work/shared
cmake -S . -B "$work/build-shared" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DBUILD_SHARED_LIBS=ON >/dev/null
cmake --build "$work/build-shared" >/dev/null
cmake --install "$work/build-shared" --prefix "$shared" >/dev/null
(cd "$shared" && find lib -name 'libclassify-scanner*' | sort | sed 's/^/  /')
so=$shared/lib/libclassify-scanner.so
nm -D --defined-only "$so" | awk '{ print $3 }' | defines_public_names libclassify-scanner.so
major=$(sed -n 's/^  VERSION \([0-9]*\)\..*/\1/p' CMakeLists.txt)
soname=$(readelf -d "$so" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
needed=$(readelf -d "$so" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | tr '\n' ' ')
echo "  $soname, needs $needed"
[ "$soname" = "libclassify-scanner.so.$major" ] || { echo "  FAILED: the soname is not libclassify-scanner.so.$major"; status=1; }
case "$needed" in *libstdc++* | *libgcc_s*) echo "  FAILED: it needs the C++ runtime"; status=1 ;; esac
# Bound to its own definitions, it would never call a program's yywrap.
if readelf -d "$so" | grep -q SYMBOLIC; then echo "  FAILED: linked -Bsymbolic"; status=1; fi
same_as_classify "classify, run from the prefix" "printf 'aB1z\\n'" sh -c "printf 'aB1z\\n' | $shared/bin/classify"
readelf -d "$shared/bin/classify" | grep -q "NEEDED.*$soname" || { echo "  FAILED: classify does not load $soname"; status=1; }
echo "  classify's run path: $(readelf -d "$shared/bin/classify" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p')"
mkdir "$work/c_shared"
c_consumer_builds "$shared" "$work/c_shared"
for consumer in "$work/c_shared/by_pkgconfig" "$work/c_shared/c_project/c_consumer"; do
  readelf -d "$consumer" | grep -q "NEEDED.*$soname" || { echo "  FAILED: $consumer does not load $soname"; status=1; }
done
# The pkg-config build has no run path: the loader finds the library as
# LD_LIBRARY_PATH says. CMake gives its build a run path to the library.
c_consumer_runs "pkg-config, the shared library" env LD_LIBRARY_PATH="$shared/lib" "$work/c_shared/by_pkgconfig"
c_consumer_runs "find_package in a C project, the shared library" "$work/c_shared/c_project/c_consumer"
# Python, which can define no yywrap: a line, and a text without a newline,
# whose end the library's yywrap answers.
{ printf 'aB\n' | build-install/classify; printf 'c' | build-install/classify; } | sed 's/Enter String: //g' >"$work/want"
python3 - "$so" >"$work/got" 2>"$work/err" <<'EOF' && code=0 || code=$?
import ctypes, sys
lib = ctypes.CDLL(sys.argv[1])
lib.yy_scan_string.argtypes = [ctypes.c_char_p]
lib.yy_scan_string.restype = ctypes.c_void_p
lib.yy_delete_buffer.argtypes = [ctypes.c_void_p]
results = []
for text in (b"aB\n", b"c"):
    buffer = lib.yy_scan_string(text)
    results.append(lib.yylex())
    if text.endswith(b"\n"):  # the newline is the token that ended the scan
        results += [ctypes.c_int32.in_dll(lib, "yyleng").value, ctypes.c_char_p.in_dll(lib, "yytext").value]
    lib.yy_delete_buffer(buffer)
if results != [0, 1, b"\n", 0]:
    sys.exit(f"yylex, yyleng, yytext, yylex: {results}")
EOF
if [ $code = 0 ] && cmp -s "$work/want" "$work/got" && [ ! -s "$work/err" ]; then
  echo "  Python's ctypes: yy_scan_string and yylex classify, yyleng and yytext read, the library's yywrap answers"
else
  echo "  FAILED: Python's ctypes: status $code"; cat "$work/err"; status=1
fi

echo "== a root command printed for a user with neither root nor sudo"
if ! command -v sudo >/dev/null 2>&1 && id nobody >/dev/null 2>&1; then
  cp tools/as_root.sh "$work/as_root.sh"
  chmod 755 "$work"
  printed=$(su -s /bin/sh nobody -c "sh $work/as_root.sh printf '%s|' 'two words' \"it's\"" 2>&1 | tail -n 1) || true
  if [ "$(sh -c "$printed")" = "two words|it's|" ]; then echo "pasted into a shell, it runs as given"; else
    echo "printed: $printed"; status=1; fi
else
  echo "  skipped: this machine has sudo, or no user nobody"
fi

echo "== manual page"
mandoc -T lint -W warning classifier/classify.1
warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l classifier/classify.1 2>&1 >/dev/null)
[ -z "$warnings" ] || { echo "$warnings"; status=1; }
echo "renders without warnings"

echo "== Debian package"
cmake --workflow --preset package >/dev/null
deb=$(ls build-package/classify_*.deb)
dpkg-deb --field "$deb"
dpkg-deb -c "$deb"
[ -n "$(dpkg-deb --field "$deb" Depends)" ] || { echo "the package has no Depends"; status=1; }
lintian --fail-on warning --tag-display-limit 0 "$deb" || status=1
dpkg-deb -x "$deb" "$work/unpacked"
same_as_classify "the unpacked /usr/bin/classify" "printf 'aB1z\\n'" sh -c "printf 'aB1z\\n' | $work/unpacked/usr/bin/classify"
exit $status
