# Copies into a Linux release the shared libraries its program and Qt plug-ins
# need, but for those every desktop already has (the practice of AppImage's
# exclude list): the C and C++ runtimes, X11 and the xcb core, GL and EGL,
# fontconfig and FreeType, GLib, D-Bus, and what those stand on themselves.
#
#   cmake -DPROGRAM=<executable> -DPLUGINS=<plug-in files;...> -DLIBRARIES=<folder> -P KorvoBundleRuntime.cmake
#
# Each library lands in LIBRARIES under the name the program asks for (its
# soname); the list of them is written to LIBRARIES/bundled.txt.
cmake_minimum_required(VERSION 3.21)

foreach(required PROGRAM LIBRARIES)
    if(NOT DEFINED ${required})
        message(FATAL_ERROR "KorvoBundleRuntime.cmake needs -D${required}=...")
    endif()
endforeach()

# Left out: present on every desktop, and bound to its drivers or its system.
set(system_libraries
    # C and C++ runtimes
    "^ld-linux" "^libc\\.so" "^libm\\.so" "^libdl\\.so" "^librt\\.so" "^libpthread\\.so" "^libresolv\\.so"
    "^libstdc\\+\\+\\.so" "^libgcc_s\\.so"
    # X11 and the xcb core
    "^libX11\\.so" "^libX11-xcb\\.so" "^libxcb\\.so" "^libXau\\.so" "^libXdmcp\\.so" "^libSM\\.so" "^libICE\\.so"
    "^libXext\\.so" "^libXrender\\.so"
    # GL and EGL, the driver's own
    "^libGL\\.so" "^libEGL\\.so" "^libGLX\\.so" "^libOpenGL\\.so" "^libGLdispatch\\.so" "^libdrm\\.so"
    "^libgbm\\.so"
    # fonts
    "^libfontconfig\\.so" "^libfreetype\\.so" "^libexpat\\.so" "^libpng16\\.so" "^libbrotli" "^libz\\.so"
    # GLib and D-Bus, and what systemd's library under D-Bus stands on
    "^libglib-2\\.0\\.so" "^libpcre2-8\\.so" "^libdbus-1\\.so" "^libsystemd\\.so" "^libcap\\.so" "^libgcrypt\\.so"
    "^libgpg-error\\.so" "^liblzma\\.so" "^liblz4\\.so" "^libzstd\\.so" "^libuuid\\.so" "^libbsd\\.so"
    "^libmd\\.so" "^libselinux\\.so" "^libmount\\.so" "^libblkid\\.so" "^libffi\\.so")

file(GET_RUNTIME_DEPENDENCIES
    EXECUTABLES "${PROGRAM}"
    MODULES ${PLUGINS}
    RESOLVED_DEPENDENCIES_VAR resolved
    UNRESOLVED_DEPENDENCIES_VAR unresolved
    POST_EXCLUDE_REGEXES ".*/(ld-linux|libc|libm|libdl|librt|libpthread)[.-].*"
    PRE_EXCLUDE_REGEXES ${system_libraries})
if(unresolved)
    message(FATAL_ERROR "Libraries the program needs were not found: ${unresolved}")
endif()

file(MAKE_DIRECTORY "${LIBRARIES}")
set(bundled "")
foreach(library IN LISTS resolved)
    get_filename_component(name "${library}" NAME)
    set(excluded FALSE)
    foreach(pattern IN LISTS system_libraries)
        if(name MATCHES "${pattern}")
            set(excluded TRUE)
        endif()
    endforeach()
    if(excluded)
        continue()
    endif()
    # The real file under the name the program asks for, never a link.
    file(REAL_PATH "${library}" real)
    file(COPY_FILE "${real}" "${LIBRARIES}/${name}" ONLY_IF_DIFFERENT)
    list(APPEND bundled "${name}")
endforeach()
list(SORT bundled)
list(JOIN bundled "\n" listing)
file(WRITE "${LIBRARIES}/bundled.txt" "${listing}\n")
