# Flags every build of the game shares: build paths mapped out of what the
# compiler writes, and Debian's hardening for release builds.

# Two builds of one commit in different folders must give the same bytes: the
# debug information and any __FILE__ would otherwise carry the folders. The
# build folder comes last so that it wins when it lies inside the source.
add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}=. -ffile-prefix-map=${CMAKE_BINARY_DIR}=build)

# What `dpkg-buildflags` gives with DEB_BUILD_MAINT_OPTIONS=hardening=+all on
# amd64, written out so that the build needs no dpkg-dev and clang gets them
# too: stack protector, fortified libc calls, stack clash and control-flow
# protection, PIE, read-only relocations bound at start. A caller who sets
# CFLAGS, CXXFLAGS or LDFLAGS (or the CMake variables they fill) has chosen
# their own and gets none of these; the sanitizer and fuzz builds neither,
# since _FORTIFY_SOURCE hides calls from the address checks.
set(_release_types Release RelWithDebInfo MinSizeRel)
if(CMAKE_BUILD_TYPE IN_LIST _release_types AND NOT RAINLAP_SANITIZE AND NOT RAINLAP_FUZZ
   AND "${CMAKE_C_FLAGS}${CMAKE_CXX_FLAGS}${CMAKE_EXE_LINKER_FLAGS}" STREQUAL "")
  message(STATUS "Hardening: Debian's hardening=+all flags")
  # -fPIE, not CMake's POSITION_INDEPENDENT_CODE: that compiles the static
  # libraries with -fPIC, whose thread-local variables then need the dynamic
  # loader's __tls_get_addr in an executable that has no use for it.
  add_compile_options(-fPIE -fstack-protector-strong -fstack-clash-protection -fcf-protection
                      -Wformat -Werror=format-security -Wdate-time)
  add_compile_definitions(_FORTIFY_SOURCE=2)
  add_link_options(-pie -Wl,-z,relro -Wl,-z,now)
endif()
