# Flags for the project's own sources (not for JUCE's): warnings are errors, and the compiler
# may neither fuse nor reorder floating-point arithmetic: the signal path's order of operations
# is fixed bit for bit in single precision.
set(VEILCAST_OWN_CODE_OPTIONS
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual
    -Wcast-align -Wunused -Wdouble-promotion -Wformat=2
    -Werror
    -ffp-contract=off -fno-fast-math)

# JUCE's headers are not ours: read them as system headers so their warnings stay out.
# Called after find_package(JUCE), which sets JUCE_MODULES_DIR.
function(veilcast_own_code_options out_var)
    set(${out_var} ${VEILCAST_OWN_CODE_OPTIONS} "-isystem${JUCE_MODULES_DIR}" PARENT_SCOPE)
endfunction()

# Adds the project's own sources to a target that also compiles JUCE's module sources.
function(veilcast_add_own_sources target)
    veilcast_own_code_options(options)
    target_sources(${target} PRIVATE ${ARGN})
    set_source_files_properties(${ARGN} TARGET_DIRECTORY ${target}
        PROPERTIES COMPILE_OPTIONS "${options}")
endfunction()

# Applies the same flags to a target made only of the project's own sources (tests, tools).
function(veilcast_apply_own_code_options target)
    veilcast_own_code_options(options)
    target_compile_options(${target} PRIVATE ${options})
endfunction()
