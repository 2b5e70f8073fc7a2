# How every program of quorvane is made: the one place to change that.

include(GNUInstallDirs)
include(CheckCXXSourceCompiles)

# A run lasts a few milliseconds, most of it the start of the process: the
# dynamic loader's relocations and mappings of the shared C and C++
# libraries were a fifth of a listing.  So every program is linked
# statically where the C library's static archive is there, else with the
# C++ runtime alone linked in; sanitizer builds keep their runtimes shared.
# Static as a position-independent executable where the toolchain can:
# a plain -static program registers its frame tables with the unwinder,
# which sorts all of them on the first exception thrown (the checker throws
# for every line it refuses: 14 million instructions, three times the whole
# check), while a static PIE looks them up in the table the linker sorted.
if(NOT QUORVANE_SANITIZE AND NOT QUORVANE_TSAN AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(quorvane_link_test "#include <cstdio>\nint main() { std::puts(\"\"); }")
  set(CMAKE_REQUIRED_LINK_OPTIONS -static-pie)
  check_cxx_source_compiles("${quorvane_link_test}" QUORVANE_LINKS_STATIC_PIE)
  set(CMAKE_REQUIRED_LINK_OPTIONS -static)
  check_cxx_source_compiles("${quorvane_link_test}" QUORVANE_LINKS_STATICALLY)
  unset(CMAKE_REQUIRED_LINK_OPTIONS)
  if(QUORVANE_LINKS_STATIC_PIE)
    set(quorvane_program_link_options -static-pie)
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  elseif(QUORVANE_LINKS_STATICALLY)
    set(quorvane_program_link_options -static)
  else()
    set(quorvane_program_link_options -static-libstdc++ -static-libgcc)
  endif()
endif()

# quorvane_layer(NAME target SOURCES files... [USES targets...])
#
# One layer of the library, or the library of a program: a static library
# that links the targets it USES, and nothing else, and sees src/ for the
# headers of the layers without handing that include path on.
function(quorvane_layer)
  cmake_parse_arguments(arg "" "NAME" "SOURCES;USES" ${ARGN})
  add_library(${arg_NAME} STATIC ${arg_SOURCES})
  target_link_libraries(${arg_NAME} PUBLIC ${arg_USES})
  target_include_directories(${arg_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_compile_features(${arg_NAME} PUBLIC cxx_std_20)
endfunction()

# quorvane_program(NAME name LIBRARY library [MAIN file] [MAN page] [NO_STATIC])
#
# Makes the program NAME from its one-line MAIN (main.cpp beside the
# calling CMakeLists.txt unless given) and its LIBRARY, puts it at the top of the build tree, and installs it
# with its man page (man/NAME.1 unless MAN names another).  NO_STATIC is for
# a program whose libraries come only as shared objects.
function(quorvane_program)
  cmake_parse_arguments(arg "NO_STATIC" "NAME;LIBRARY;MAIN;MAN" "" ${ARGN})
  if(NOT arg_MAIN)
    set(arg_MAIN ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
  endif()
  add_executable(${arg_NAME} ${arg_MAIN})
  target_link_libraries(${arg_NAME} PRIVATE ${arg_LIBRARY})
  set_target_properties(${arg_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
  if(quorvane_program_link_options)
    if(arg_NO_STATIC)
      target_link_options(${arg_NAME} PRIVATE -static-libstdc++ -static-libgcc)
    else()
      target_link_options(${arg_NAME} PRIVATE ${quorvane_program_link_options})
    endif()
  endif()
  if(NOT arg_MAN)
    set(arg_MAN ${PROJECT_SOURCE_DIR}/man/${arg_NAME}.1)
  endif()
  install(TARGETS ${arg_NAME} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${arg_MAN} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()
