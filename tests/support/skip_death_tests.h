// SPDX-License-Identifier: MIT
// Included first in every test of a build without fork (WebAssembly): death
// tests still compile there but are skipped rather than failing the build.
#pragma once

#include <gtest/gtest.h>

#ifndef EXPECT_DEATH
#define EXPECT_DEATH(...) EXPECT_DEATH_IF_SUPPORTED(__VA_ARGS__)
#endif
