# SPDX-License-Identifier: MIT
# The software centre's release notes made from NEWS: each entry's items in
# both languages as <li> elements, continuation lines joined (with a space in
# English, without in Japanese), XML escaped, semicolons kept; and the
# entries that NEWS must refuse.
# cmake -DNEWS_MODULE=<News.cmake> -DWORK=<folder> -P news_releases_test.cmake
include(${NEWS_MODULE})
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/NEWS [[
# a comment line
ichiji 1.1.0 (2027-03-01)

  * Faster <deals> & a semicolon; kept.
    Second line.

  * After a blank line.

  ja:
  * 配るのが速く
    なりました。

ichiji 1.0.0 (2026-12-22)

  * First release.
]])
news_read(${WORK}/NEWS news)
set(failures "")
macro(expect what got expected)
  if(NOT "${got}" STREQUAL "${expected}")
    string(APPEND failures "${what}:\n  got      [${got}]\n  expected [${expected}]\n")
  endif()
endmacro()
expect("versions" "${news_VERSIONS}" "1.1.0;1.0.0")
expect("date" "${news_1.1.0_DATE}" "2027-03-01")
expect("no Japanese" "${news_1.0.0_JA}" "")
news_items_xml(english "${news_1.1.0_EN}" "  " "" " ")
expect("English items" "${english}"
       "  <li>Faster &lt;deals&gt; &amp; a semicolon; kept. Second line.</li>\n  <li>After a blank line.</li>\n")
news_items_xml(japanese "${news_1.1.0_JA}" "" " xml:lang=\"ja\"" "")
expect("Japanese items" "${japanese}" "<li xml:lang=\"ja\">配るのが速くなりました。</li>\n")
news_items_xml(none "${news_1.0.0_JA}" "" "" "")
expect("no items" "${none}" "")

# A malformed entry line and a stray line stop the build with the line named.
foreach(bad "ichiji 1.2 (tomorrow)" "stray words")
  file(WRITE ${WORK}/BAD "${bad}\n  * An item.\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DNEWS_MODULE=${NEWS_MODULE} -DFILE=${WORK}/BAD
                          -P ${CMAKE_CURRENT_LIST_DIR}/news_read.cmake
                  RESULT_VARIABLE status ERROR_VARIABLE err)
  string(FIND "${err}" "${bad}" named)
  if(status EQUAL 0 OR named EQUAL -1)
    string(APPEND failures "'${bad}' was not refused by name: ${err}\n")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
