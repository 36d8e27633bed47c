# Rebuilds of JUCE dominate build time; use ccache when the machine has it.
# The base directory makes cached objects reusable between checkouts in different folders.
find_program(VEILCAST_CCACHE ccache)
if(VEILCAST_CCACHE)
    set(launcher "${CMAKE_COMMAND};-E;env;CCACHE_BASEDIR=${CMAKE_SOURCE_DIR};CCACHE_NOHASHDIR=1;${VEILCAST_CCACHE}")
    set(CMAKE_C_COMPILER_LAUNCHER "${launcher}")
    set(CMAKE_CXX_COMPILER_LAUNCHER "${launcher}")
endif()
