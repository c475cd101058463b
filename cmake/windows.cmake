# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows edition, cross-built with mingw-w64: one static GUI program with the pictures, the icon,
# the version information and the manifest as resources, a portable zip and an installer.
enable_language(RC)
set(ZLIB_USE_STATIC_LIBS ON)  # into the program: no DLL beside it
find_package(ZLIB REQUIRED)
find_package(Python3 REQUIRED COMPONENTS Interpreter)

# The same sources give the same bytes: no build paths in the program, no time stamp in its header.
add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}=. -ffile-prefix-map=${CMAKE_BINARY_DIR}=build)
add_link_options(-static -s LINKER:--no-insert-timestamp LINKER:--build-id=none)

add_library(drommelby_win32 STATIC
  runtime/win32/Win32Front.cpp runtime/win32/WindowMirror.cpp
  runtime/win32/Pictures.cpp runtime/win32/Accessible.cpp runtime/win32/Text.cpp
)
# oleacc, oleaut32 and ole32 are loaded when a screen reader first asks (runtime/win32/Accessible.cpp).
target_link_libraries(drommelby_win32 PUBLIC drommelby_runtime ZLIB::ZLIB uuid gdi32 user32 winmm)
target_compile_definitions(drommelby_win32 PUBLIC UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX
                           _WIN32_WINNT=0x0A00)

# The pictures, compressed, and the program's resources.
file(GLOB PICTURE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*.bmp)
set(WIN_RES ${CMAKE_BINARY_DIR}/resources)
add_custom_command(OUTPUT ${WIN_RES}/pictures.rc
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/win-pictures.py ${WIN_RES} ${PICTURE_FILES}
  DEPENDS ${PICTURE_FILES} ${CMAKE_SOURCE_DIR}/tools/win-pictures.py VERBATIM)
string(REPLACE "." "," DROMMELBY_VERSION_COMMAS "${PROJECT_VERSION}.0")
configure_file(${CMAKE_SOURCE_DIR}/app/win/drommelby.rc.in ${WIN_RES}/drommelby.rc @ONLY)
set_source_files_properties(${WIN_RES}/drommelby.rc PROPERTIES
  OBJECT_DEPENDS "${WIN_RES}/pictures.rc;${CMAKE_SOURCE_DIR}/app/win/drommelby.manifest;${CMAKE_SOURCE_DIR}/assets/drommelby.ico;${CMAKE_SOURCE_DIR}/assets/info.ico")
set(CMAKE_RC_FLAGS "${CMAKE_RC_FLAGS} -I${WIN_RES} -I${CMAKE_SOURCE_DIR}/app/win -I${CMAKE_SOURCE_DIR}/assets")

add_executable(drommelby WIN32 app/main.cpp app/win/Console.cpp app/win/Play.cpp ${WIN_RES}/drommelby.rc)
target_link_libraries(drommelby PRIVATE drommelby_app drommelby_win32)
target_compile_definitions(drommelby PRIVATE DROMMELBY_WIN32 DROMMELBY_VERSION="${PROJECT_VERSION}")

# A bare Win32 window built the same way: the floor of the start-up benchmark.
add_executable(bare_window WIN32 bench/win/bare_window.cpp)
target_link_libraries(bare_window PRIVATE user32 gdi32)
# Reads back what screen readers are told about the game's windows (the accessibility test).
add_executable(a11y_probe tests/windows/a11y_probe.cpp)
target_link_libraries(a11y_probe PRIVATE oleacc ole32 oleaut32 uuid user32)
target_compile_definitions(a11y_probe PRIVATE UNICODE _UNICODE)
# Tells the game's windows of a change of DPI and reads back their places (the DPI test).
add_executable(dpi_probe tests/windows/dpi_probe.cpp)
target_link_libraries(dpi_probe PRIVATE user32)
target_compile_definitions(dpi_probe PRIVATE UNICODE _UNICODE _WIN32_WINNT=0x0A00)

# The portable zip and the installer, beside the program.
set(ZIP_DIR ${CMAKE_BINARY_DIR}/zip/drommelby-${PROJECT_VERSION})
set(ZIP ${CMAKE_BINARY_DIR}/drommelby-${PROJECT_VERSION}-windows.zip)
add_custom_command(OUTPUT ${ZIP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${CMAKE_BINARY_DIR}/zip ${ZIP}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ZIP_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:drommelby> ${CMAKE_SOURCE_DIR}/README.md
          ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/COPYING ${ZIP_DIR}/
  COMMAND touch -h -d @0 ${ZIP_DIR} ${ZIP_DIR}/drommelby.exe ${ZIP_DIR}/README.md ${ZIP_DIR}/LICENSE ${ZIP_DIR}/COPYING
  COMMAND cd ${CMAKE_BINARY_DIR}/zip && zip -X -9 -q -r ${ZIP} drommelby-${PROJECT_VERSION}
  DEPENDS drommelby ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/COPYING VERBATIM)
set(SETUP ${CMAKE_BINARY_DIR}/drommelby-${PROJECT_VERSION}-setup.exe)
add_custom_command(OUTPUT ${SETUP}
  COMMAND makensis -V2 -DVERSION=${PROJECT_VERSION} -DPROGRAM=$<TARGET_FILE:drommelby> -DSOURCE=${CMAKE_SOURCE_DIR}
          -DOUTFILE=${SETUP} ${CMAKE_SOURCE_DIR}/app/win/installer.nsi
  DEPENDS drommelby ${CMAKE_SOURCE_DIR}/app/win/installer.nsi ${CMAKE_SOURCE_DIR}/LICENSE VERBATIM)
add_custom_target(windows_packages ALL DEPENDS ${ZIP} ${SETUP})

# The fuse and the walk in the real windows, for the benchmarks (make bench).
add_executable(win_bench bench/win/win_bench.cpp)
target_link_libraries(win_bench PRIVATE drommelby_app drommelby_win32)
# Every character from UTF-8 to UTF-16 and back (a test under Wine).
add_executable(text_test tests/windows/text_test.cpp)
target_link_libraries(text_test PRIVATE drommelby_win32)
