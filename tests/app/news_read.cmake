# SPDX-License-Identifier: MIT
# Reads one NEWS file and nothing else, for the test that it refuses bad ones.
# cmake -DNEWS_MODULE=<News.cmake> -DFILE=<NEWS> -P news_read.cmake
include(${NEWS_MODULE})
news_read(${FILE} news)
