# Compiles the viewer stub (and only it) with clang and links it with lld: the stub is copied
# into every book, and link-time optimisation across all of its code makes it about a quarter
# smaller than the mingw-w64 gcc can (whose link-time optimisation fails on this code). It is
# built against the mingw-w64 gcc's own C++ library headers and libraries, the same runtime as
# the rest of the build. MINGW_TRIPLE names the target (i686-w64-mingw32, x86_64-w64-mingw32).
# The compiler's version is named: the stub's size depends on it, and clang 19 makes it about
# 600 bytes smaller than Debian 12's default clang 14.
set(CMAKE_SYSTEM_NAME Windows)
if(NOT MINGW_TRIPLE)
  message(FATAL_ERROR "stub-clang.cmake needs MINGW_TRIPLE (i686-w64-mingw32 or x86_64-w64-mingw32)")
endif()
# try_compile projects read this file again: hand them the triple.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES MINGW_TRIPLE)
string(REGEX REPLACE "-.*" "" CMAKE_SYSTEM_PROCESSOR ${MINGW_TRIPLE})

set(CMAKE_C_COMPILER clang-19)
set(CMAKE_C_COMPILER_TARGET ${MINGW_TRIPLE})
set(CMAKE_CXX_COMPILER clang++-19)
set(CMAKE_CXX_COMPILER_TARGET ${MINGW_TRIPLE})
include(${CMAKE_CURRENT_LIST_DIR}/mingw-target.cmake)

# The gcc's folder (…/gcc/<triple>/<version>-posix) holds its C++ headers and libgcc.
execute_process(COMMAND ${MINGW_TRIPLE}-gcc-posix -print-libgcc-file-name
  OUTPUT_VARIABLE libgcc OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
get_filename_component(gcc_folder ${libgcc} DIRECTORY)
set(cxx_headers ${gcc_folder}/include/c++)
set(CMAKE_CXX_STANDARD_INCLUDE_DIRECTORIES
  ${cxx_headers} ${cxx_headers}/${MINGW_TRIPLE} ${cxx_headers}/backward)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fuse-ld=lld -static -L${gcc_folder}")
