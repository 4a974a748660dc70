# SPDX-License-Identifier: MIT
# Turns the NEWS history into a Debian changelog, newest entry first, with
# each entry's English items (News.cmake says how NEWS is written).
# cmake -DNEWS=<file> -DOUT=<file> -DPACKAGER="Name <address>" -P NewsToChangelog.cmake
include(${CMAKE_CURRENT_LIST_DIR}/News.cmake)
news_read(${NEWS} news)
set(text "")
foreach(version IN LISTS news_VERSIONS)
  execute_process(COMMAND env LC_ALL=C date -u -R -d "${news_${version}_DATE} 00:00"
                  OUTPUT_VARIABLE stamp OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  string(APPEND text "ichiji (${version}) unstable; urgency=medium\n\n${news_${version}_EN}\n\n"
                     " -- ${PACKAGER}  ${stamp}\n\n")
endforeach()
file(WRITE ${OUT} "${text}")
