# SPDX-License-Identifier: MIT
# Reads NEWS, the one release history that the Debian changelog and the
# software-centre metadata are made from.
#
# An entry starts with "ichiji <version> (<YYYY-MM-DD>)", newest first. Its
# English items follow ("  * ..." with indented continuation lines), then a
# line "  ja:" and the same items in Japanese. Lines starting with "#" are
# comments.
#
# news_read(<file> <prefix>) sets, in the caller's scope:
#   <prefix>_VERSIONS     the versions, newest first
#   <prefix>_<v>_DATE     the date of version <v>
#   <prefix>_<v>_EN       its English lines as written, without blank lines at
#   <prefix>_<v>_JA       either end (JA is empty when the entry has none)
# Semicolons in the text are kept; the lines are joined by newlines.

function(news_read file prefix)
  # Lines as a CMake list: semicolons are held as a control character meanwhile.
  string(ASCII 31 held)
  file(READ ${file} news)
  string(REPLACE ";" "${held}" news "${news}")
  string(REPLACE "\n" ";" lines "${news}")
  set(versions "")
  set(version "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^#")
      continue()
    elseif(line MATCHES "^ichiji ")
      if(NOT line MATCHES "^ichiji ([0-9][0-9.]*) \\(([0-9]+-[0-9]+-[0-9]+)\\)$")
        message(FATAL_ERROR "${file}: malformed entry line: ${line}")
      endif()
      set(version ${CMAKE_MATCH_1})
      list(APPEND versions ${version})
      set(${prefix}_${version}_DATE ${CMAKE_MATCH_2} PARENT_SCOPE)
      set(part EN)
      set(text_EN_${version} "")
      set(text_JA_${version} "")
    elseif(version AND line STREQUAL "  ja:")
      set(part JA)
    elseif(version AND (line MATCHES "^  " OR line STREQUAL ""))
      string(APPEND text_${part}_${version} "${line}\n")
    elseif(NOT line STREQUAL "")
      message(FATAL_ERROR "${file}: not part of an entry: ${line}")
    endif()
  endforeach()
  foreach(v IN LISTS versions)
    foreach(p EN JA)
      string(REGEX REPLACE "^\n+|\n+$" "" text "${text_${p}_${v}}")
      string(REPLACE "${held}" ";" text "${text}")
      set(${prefix}_${v}_${p} "${text}" PARENT_SCOPE)
    endforeach()
  endforeach()
  set(${prefix}_VERSIONS ${versions} PARENT_SCOPE)
endfunction()

# news_items_xml(<out> <text> <indent> <attributes> <join>): the items of one
# part as <li> elements, one a line after `indent`, escaped for XML, each
# item's lines joined by `join` (a space for English, nothing for Japanese);
# `attributes` go inside each <li>.
function(news_items_xml out text indent attributes join)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  string(REGEX REPLACE "\n[ ]*\n" "\n" text "${text}")            # blank lines between items
  string(REGEX REPLACE "\n[ ]+([^* ])" "${join}\\1" text "${text}")  # continuation lines
  string(ASCII 31 held)
  string(REPLACE ";" "${held}" text "${text}")
  string(REPLACE "\n" ";" items "${text}")
  set(xml "")
  foreach(item IN LISTS items)
    string(REGEX REPLACE "^[ ]*\\* " "" item "${item}")
    string(APPEND xml "${indent}<li${attributes}>${item}</li>\n")
  endforeach()
  string(REPLACE "${held}" ";" xml "${xml}")
  set(${out} "${xml}" PARENT_SCOPE)
endfunction()
