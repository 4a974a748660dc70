# SPDX-License-Identifier: MIT
# Turns the NEWS history into a Debian changelog, newest entry first.
# cmake -DNEWS=<file> -DOUT=<file> -DPACKAGER="Name <address>" -P NewsToChangelog.cmake
# An entry starts with "ichiji <version> (<YYYY-MM-DD>)"; its indented
# "* ..." lines follow; lines starting with "#" are comments.
# Lines as a CMake list: semicolons are held as a control character meanwhile.
string(ASCII 31 held_semicolon)
file(READ ${NEWS} news)
string(REPLACE ";" "${held_semicolon}" news "${news}")
string(REPLACE "\n" ";" lines "${news}")
set(text "")
set(body "")
set(open_entry FALSE)

macro(close_entry)
  if(open_entry)
    string(REGEX REPLACE "^\n+|\n+$" "" body "${body}")
    string(APPEND text "${header}\n\n${body}\n\n -- ${PACKAGER}  ${stamp}\n\n")
  endif()
  set(body "")
endmacro()

foreach(line IN LISTS lines)
  if(line MATCHES "^#")
    continue()
  elseif(line MATCHES "^ichiji ([0-9][0-9.]*) \\(([0-9]+-[0-9]+-[0-9]+)\\)$")
    set(version ${CMAKE_MATCH_1})
    set(date ${CMAKE_MATCH_2})
    close_entry()
    set(open_entry TRUE)
    set(header "ichiji (${version}) unstable; urgency=medium")
    execute_process(COMMAND env LC_ALL=C date -u -R -d "${date} 00:00"
                    OUTPUT_VARIABLE stamp OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  elseif(open_entry AND (line MATCHES "^  " OR line STREQUAL ""))
    string(APPEND body "${line}\n")
  elseif(NOT line STREQUAL "")
    message(FATAL_ERROR "${NEWS}: not part of an entry: ${line}")
  endif()
endforeach()
close_entry()
string(REPLACE "${held_semicolon}" ";" text "${text}")
file(WRITE ${OUT} "${text}")
