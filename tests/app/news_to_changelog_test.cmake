# SPDX-License-Identifier: MIT
# The Debian changelog made from a two-entry NEWS: versions, dates with the
# right weekday, semicolons kept, comments and the Japanese items dropped, the
# packager's trailer.
# cmake -DCONVERTER=<NewsToChangelog.cmake> -DWORK=<folder> -P news_to_changelog_test.cmake
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/NEWS [[
# a comment line
ichiji 1.1.0 (2027-03-01)

  * Second release; a semicolon stays.
    A continued line.

  ja:
  * ２回目のリリース

ichiji 1.0.0 (2026-12-22)

  * First release.
]])
execute_process(COMMAND ${CMAKE_COMMAND} -DNEWS=${WORK}/NEWS -DOUT=${WORK}/changelog
                        "-DPACKAGER=Ada Teacher <ada@example.org>" -P ${CONVERTER}
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the converter failed: ${status}")
endif()
file(READ ${WORK}/changelog got)
set(expected [[
ichiji (1.1.0) unstable; urgency=medium

  * Second release; a semicolon stays.
    A continued line.

 -- Ada Teacher <ada@example.org>  Mon, 01 Mar 2027 00:00:00 +0000

ichiji (1.0.0) unstable; urgency=medium

  * First release.

 -- Ada Teacher <ada@example.org>  Tue, 22 Dec 2026 00:00:00 +0000

]])
if(NOT got STREQUAL expected)
  message(FATAL_ERROR "changelog differs:\n--- got\n${got}--- expected\n${expected}")
endif()
