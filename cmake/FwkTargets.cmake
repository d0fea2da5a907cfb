# Helpers that give every library, test executable, fuzz target and benchmark the same shape.
#
# Build speed: all libraries (and benchmarks) reuse one precompiled header, all test executables another
# (REUSE_FROM), so each is compiled once per build rather than once per target; test executables compile
# in unity batches. A reused header only works for targets with the very same compile flags and
# definitions (gcc says so through -Winvalid-pch): give a single unit its own definition with
# set_source_files_properties, never a whole target.

# Qt headers nearly every unit uses.
set(FWK_PCH_CORE <QString> <QByteArray> <QList> <QVector> <QHash> <QMap> <QIODevice> <QBuffer> <QFile>
  <memory> <vector> <string> <cstdint> <algorithm> <functional>)
set(FWK_PCH_GUI <QImage> <QColor> <QPainter> <QPainterPath> <QTransform> <QFont> <QRawFont>)

option(FWK_UNITY_TESTS "Compile the test executables in unity batches" ON)
set(FWK_UNITY_BATCH_SIZE 6 CACHE STRING "Units per unity batch")

# The Qt modules whose definitions every library sees (the platform layer links them); the precompiled
# header's hosts link the same, so that their flags match their users'.
set(FWK_PCH_QT Qt6::Core Qt6::Gui Qt6::Widgets Qt6::PrintSupport)

# fwk_pch_host(<name> <headers>... [LINK <targets>...]): an empty library that compiles a precompiled header once.
function(fwk_pch_host name)
  cmake_parse_arguments(ARG "" "" "LINK" ${ARGN})
  add_library(${name} STATIC "${PROJECT_SOURCE_DIR}/cmake/empty.cpp")
  target_link_libraries(${name} PRIVATE ${FWK_PCH_QT} ${ARG_LINK})
  target_precompile_headers(${name} PRIVATE ${ARG_UNPARSED_ARGUMENTS})
endfunction()

# fwk_reuse_pch(<target> <host>): the target uses the host's precompiled header; the host is made on first use.
function(fwk_reuse_pch target host)
  if(NOT TARGET ${host})
    if(host STREQUAL "fwk_pch")
      fwk_pch_host(fwk_pch ${FWK_PCH_CORE} ${FWK_PCH_GUI})
    elseif(host STREQUAL "fwk_test_pch")
      fwk_pch_host(fwk_test_pch <gtest/gtest.h> ${FWK_PCH_CORE} ${FWK_PCH_GUI}
        LINK GTest::gtest GTest::gmock)
      target_compile_definitions(fwk_test_pch PRIVATE FWK_TEST_OUTPUT_DIR="${PROJECT_BINARY_DIR}/test-output")
    endif()
  endif()
  target_link_libraries(${target} PRIVATE ${FWK_PCH_QT})
  target_precompile_headers(${target} REUSE_FROM ${host})
endfunction()

# fwk_library(<name> [DEPS <targets>...] [GUI])
# A static library of every .cpp below the folder (subfolders included). GUI is kept for the callers'
# sake: every library sees QtGui through the platform layer and the shared precompiled header.
function(fwk_library name)
  cmake_parse_arguments(ARG "GUI" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  add_library(${name} STATIC ${sources})
  if(NOT sources MATCHES "\\.cpp")
    # A folder that has no units yet still builds, so callers can link it.
    target_sources(${name} PRIVATE "${PROJECT_SOURCE_DIR}/cmake/empty.cpp")
  endif()
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC Qt6::Core ${ARG_DEPS})
  if(ARG_GUI)
    target_link_libraries(${name} PUBLIC Qt6::Gui)
  endif()
  fwk_reuse_pch(${name} fwk_pch)
endfunction()

# Sanitizer runs take the leak suppressions of the system libraries (fontconfig keeps its caches for the
# whole process); one property of its own, as a second variable in ENVIRONMENT does not survive test discovery.
if(SANITIZE OR FUZZ)
  set(FWK_TEST_LSAN "LSAN_OPTIONS=set:suppressions=${PROJECT_SOURCE_DIR}/tests/fuzz/lsan.supp")
else()
  set(FWK_TEST_LSAN "")
endif()

# fwk_test(<library> [DEPS <targets>...] [WIDGETS])
# One GoogleTest executable test_<library> of every .cpp in tests/<library>/, compiled in unity batches.
# WIDGETS: the tests run under a QApplication. A unit whose file-local names clash with another's in a
# batch is best fixed by renaming; else list it in the folder with
# set_source_files_properties(<file> PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON).
function(fwk_test library)
  cmake_parse_arguments(ARG "WIDGETS" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(NOT sources)
    return()
  endif()
  set(target test_${library})
  if(ARG_WIDGETS)
    set(main "${PROJECT_SOURCE_DIR}/tests/common/test_main_widgets.cpp")
  else()
    set(main "${PROJECT_SOURCE_DIR}/tests/common/test_main.cpp")
  endif()
  add_executable(${target} ${sources} "${main}")
  # The tests folder stays on the path for older includes of the form "common/test_support.h".
  target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}" "${PROJECT_SOURCE_DIR}/tests")
  target_link_libraries(${target} PRIVATE ${library} ${ARG_DEPS} Qt6::Gui GTest::gtest GTest::gmock)
  target_compile_definitions(${target} PRIVATE FWK_TEST_OUTPUT_DIR="${PROJECT_BINARY_DIR}/test-output")
  if(ARG_WIDGETS)
    target_link_libraries(${target} PRIVATE Qt6::Widgets)
  endif()
  fwk_reuse_pch(${target} fwk_test_pch)
  if(FWK_UNITY_TESTS)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${FWK_UNITY_BATCH_SIZE})
    # gcc warns of test fixtures in anonymous namespaces once their file is included in a batch; in one
    # executable that is harmless.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    # The entry point is shared by every test executable; compiling it alone keeps its object the same.
    set_source_files_properties("${main}" TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endif()
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ENVIRONMENT_MODIFICATION "${FWK_TEST_LSAN}"
    DISCOVERY_TIMEOUT 60)
endfunction()

# fwk_fuzzer(<name> <source> DEPS <targets>...)
function(fwk_fuzzer name source)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  add_executable(${name} ${source})
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endfunction()

# fwk_benchmark(<name> <sources>... DEPS <targets>...)
function(fwk_benchmark name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  fwk_reuse_pch(${name} fwk_pch)
endfunction()

# fwk_existing_libraries(<out>): the library targets built so far, highest first (static link order).
function(fwk_existing_libraries out)
  set(result)
  foreach(folder IN LISTS FWK_LIBRARY_FOLDERS)
    if(TARGET ${folder})
      list(PREPEND result ${folder})
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()
