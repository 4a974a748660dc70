# SPDX-License-Identifier: MIT
# A package build (ICHIJI_PACKAGER set) compiles with Debian's hardening
# flags from dpkg-buildflags: fortified functions, stack protection, full
# RELRO and immediate binding.
set(ICHIJI_PACKAGER "" CACHE STRING
    "Maintainer of the Debian package, as \"Name <address>\"; cpack refuses to run without it")

if(ICHIJI_PACKAGER)
  if(NOT ICHIJI_PACKAGER MATCHES "^[^<>@]*[^<>@ ] <[^<>@ ]+@[^<>@ ]+>$")
    message(FATAL_ERROR "ICHIJI_PACKAGER must read \"Name <address>\", not \"${ICHIJI_PACKAGER}\"")
  endif()
  find_program(DPKG_BUILDFLAGS dpkg-buildflags)
  if(NOT DPKG_BUILDFLAGS)
    message(FATAL_ERROR "A package build needs dpkg-buildflags: scripts/setup.sh package installs it")
  endif()
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
              ${DPKG_BUILDFLAGS} --get ${kind}
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
      OUTPUT_VARIABLE ichiji_deb_${kind} OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
  # Before the build type's flags, so the chosen optimisation level stays.
  # The build folder's name must not reach the binary (its build id) either.
  string(APPEND CMAKE_CXX_FLAGS " ${ichiji_deb_CPPFLAGS} ${ichiji_deb_CXXFLAGS}"
         " -ffile-prefix-map=${CMAKE_BINARY_DIR}=build")
  string(APPEND CMAKE_EXE_LINKER_FLAGS " ${ichiji_deb_LDFLAGS}")
  message(STATUS "Package build for ${ICHIJI_PACKAGER}, with dpkg-buildflags' hardening")
endif()

# Tools run by the build (the resource compiler, the icon renderer) see the
# last commit's time, so their output does not depend on when it was built.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ICHIJI_SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
else()
  execute_process(COMMAND git -C ${PROJECT_SOURCE_DIR} log -1 --format=%ct
                  OUTPUT_VARIABLE ICHIJI_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
                  ERROR_QUIET)
endif()
if(ICHIJI_SOURCE_DATE_EPOCH)
  set_property(GLOBAL PROPERTY RULE_LAUNCH_CUSTOM
               "${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${ICHIJI_SOURCE_DATE_EPOCH}")
endif()
