# Sanitizers apply to everything, JUCE included, so that every allocation and access is checked.
if(VEILCAST_SANITIZERS)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

# ThreadSanitizer cannot share a process with AddressSanitizer, so it is a build of its own.
if(VEILCAST_THREAD_SANITIZER)
    if(VEILCAST_SANITIZERS)
        message(FATAL_ERROR "VEILCAST_THREAD_SANITIZER and VEILCAST_SANITIZERS need separate builds")
    endif()
    add_compile_options(-fsanitize=thread)
    add_link_options(-fsanitize=thread)
endif()

if(VEILCAST_FUZZERS)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "The fuzz targets need clang (configure with CMAKE_CXX_COMPILER=clang++)")
    endif()
    # The list goes in by a name that holds its hash, so that a changed list rebuilds (and misses
    # ccache) what it applies to.
    set(ignorelist "${PROJECT_SOURCE_DIR}/tests/fuzz/coverage_ignorelist.txt")
    file(MD5 "${ignorelist}" ignorelist_hash)
    set(hashed_ignorelist "${CMAKE_BINARY_DIR}/coverage-ignorelist-${ignorelist_hash}.txt")
    configure_file("${ignorelist}" "${hashed_ignorelist}" COPYONLY)
    add_compile_options(-fsanitize=fuzzer-no-link "-fsanitize-coverage-ignorelist=${hashed_ignorelist}")
endif()
