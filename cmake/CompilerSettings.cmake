# SPDX-License-Identifier: MIT
# Warnings, floating-point rules and sanitizers for every target of the project.

# Designated initializers leave the other fields at their defaults on purpose.
add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -Wno-missing-field-initializers)
if(ICHIJI_WERROR)
  add_compile_options(-Werror)
endif()

# Positions are single precision and rounded after every operation: never let
# the compiler fuse a multiply and an add, and never relax IEEE rules.
add_compile_options(-ffp-contract=off -fno-fast-math)

if(ICHIJI_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# Logic libraries must not see the toolkit: fail the build if one links Qt.
function(ichiji_logic_library target)
  get_target_property(libs ${target} LINK_LIBRARIES)
  if(libs)
    foreach(lib IN LISTS libs)
      if(lib MATCHES "Qt")
        message(FATAL_ERROR "${target} is a logic library and must not link ${lib}")
      endif()
    endforeach()
  endif()
endfunction()

# Debian hardening flags for package builds.
include(${CMAKE_CURRENT_LIST_DIR}/DebianBuildFlags.cmake)
