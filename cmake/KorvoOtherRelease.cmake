# cmake -DSOURCE_DIRECTORY=... -DBUILD_DIRECTORY=... -DGENERATOR=... -DVERSION=...
#       [-DCOMPILER_LAUNCHER=...] -P KorvoOtherRelease.cmake
#
# Configures the sources as release VERSION in a build directory of its own,
# builds only the release test there and runs it, telling it which version to
# expect. Built without optimisation or debug information: only the run matters.
foreach(variable SOURCE_DIRECTORY BUILD_DIRECTORY GENERATOR VERSION)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "${variable} is not set")
    endif()
endforeach()

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "Failed (${result}): ${ARGN}")
    endif()
endfunction()

set(launcher)
if(COMPILER_LAUNCHER)
    set(launcher -DCMAKE_CXX_COMPILER_LAUNCHER=${COMPILER_LAUNCHER})
endif()

run(${CMAKE_COMMAND} -S ${SOURCE_DIRECTORY} -B ${BUILD_DIRECTORY} -G ${GENERATOR} ${launcher}
    -DCMAKE_BUILD_TYPE= -DKORVO_VERSION_OVERRIDE=${VERSION} -DKORVO_BUILD_TESTS=ON -DKORVO_BUILD_BENCHMARKS=OFF -DKORVO_TEST_OTHER_RELEASE=OFF)
run(${CMAKE_COMMAND} --build ${BUILD_DIRECTORY} --target tst_release_version)
run(${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 KORVO_EXPECTED_VERSION=${VERSION}
    ${BUILD_DIRECTORY}/tests/program/tst_release_version)
