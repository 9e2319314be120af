# Checked builds. VORTELIN_SANITIZE names clang/gcc sanitizers for every target of the build
# ("address,undefined" or "thread"); VORTELIN_FUZZ adds libFuzzer's coverage to every target
# and builds the fuzz targets (clang only). These builds optimise lightly to compile quickly.

set(VORTELIN_SANITIZE "" CACHE STRING "Sanitizers to build every target with, e.g. address,undefined or thread")
option(VORTELIN_FUZZ "Build the libFuzzer targets (needs clang)" OFF)

if(VORTELIN_SANITIZE)
    set(sanitizerFlags -fsanitize=${VORTELIN_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)

    # GCC's "undefined" leaves out float-to-int overflow, which turns NaN into an index.
    if(VORTELIN_SANITIZE MATCHES "undefined")
        list(APPEND sanitizerFlags -fsanitize=float-cast-overflow)
    endif()

    add_compile_options(${sanitizerFlags})
    add_link_options(${sanitizerFlags})
endif()

if(VORTELIN_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "VORTELIN_FUZZ needs clang (libFuzzer)")
    endif()

    add_compile_options(-fsanitize=fuzzer-no-link)
endif()

if(VORTELIN_SANITIZE OR VORTELIN_FUZZ)
    add_compile_options(-g1)
    set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O1 -DNDEBUG" CACHE STRING "" FORCE)
    set(CMAKE_C_FLAGS_RELWITHDEBINFO "-O1 -DNDEBUG" CACHE STRING "" FORCE)
endif()
