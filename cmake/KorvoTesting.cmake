# korvo_add_test(<name> SOURCES <files...> LIBS <targets...>)
#
# One Qt Test executable per behaviour area, registered with ctest. Every test
# runs on Qt's offscreen platform so that real widgets work without a display,
# and knows the real 7za binary through KORVO_TEST_7ZA. In a sanitizer build
# (the dev-asan preset) every report ends the test with a stack trace, so
# undefined behaviour fails the run instead of scrolling past. The preset builds
# with clang, whose runtime reads these options at start-up; GCC's reads them at
# the first report, and a test that has used up its file descriptors then finds
# neither the options nor the suppressions.
set(KORVO_SANITIZER_ENVIRONMENT
    "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:suppressions=${PROJECT_SOURCE_DIR}/tests/ubsan_suppressions.txt"
    "ASAN_OPTIONS=halt_on_error=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1")

function(korvo_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test korvo_test_support ${ARG_LIBS})
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;${KORVO_SANITIZER_ENVIRONMENT}"
        TIMEOUT 300)
endfunction()

# korvo_add_tests(LIBS <targets...> [SOURCES <shared files...>])
#
# Every tst_*.cpp of the calling folder becomes one test executable of its own,
# named after the file, linked with LIBS and built with the shared SOURCES. A
# test that needs more links or definitions gets them by its name afterwards.
function(korvo_add_tests)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
    foreach(source ${tests})
        get_filename_component(name ${source} NAME_WE)
        korvo_add_test(${name} SOURCES ${source} ${ARG_SOURCES} LIBS ${ARG_LIBS})
    endforeach()
endfunction()
