# Helpers that give every library, test executable, fuzz target and benchmark the same shape.

# Qt headers nearly every unit uses; precompiled once per target.
set(FWK_PCH_CORE <QString> <QByteArray> <QList> <QVector> <QHash> <QMap> <QIODevice> <QBuffer> <QFile>
  <memory> <vector> <string> <cstdint> <algorithm> <functional>)
set(FWK_PCH_GUI <QImage> <QColor> <QPainter> <QPainterPath> <QTransform> <QFont> <QRawFont>)

# fwk_library(<name> [DEPS <targets>...] [GUI])
# A static library of every .cpp below the folder (subfolders included).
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
    target_precompile_headers(${name} PRIVATE ${FWK_PCH_CORE} ${FWK_PCH_GUI})
  else()
    target_precompile_headers(${name} PRIVATE ${FWK_PCH_CORE})
  endif()
endfunction()

# fwk_test(<library> [DEPS <targets>...] [WIDGETS])
# One GoogleTest executable test_<library> of every .cpp in tests/<library>/.
function(fwk_test library)
  cmake_parse_arguments(ARG "WIDGETS" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(NOT sources)
    return()
  endif()
  set(target test_${library})
  add_executable(${target} ${sources} "${PROJECT_SOURCE_DIR}/tests/common/test_main.cpp")
  target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}" "${PROJECT_SOURCE_DIR}/tests")
  target_link_libraries(${target} PRIVATE ${library} ${ARG_DEPS} Qt6::Gui GTest::gtest GTest::gmock)
  target_compile_definitions(${target} PRIVATE
    FWK_TEST_OUTPUT_DIR="${PROJECT_BINARY_DIR}/test-output"
    FWK_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data")
  if(ARG_WIDGETS)
    target_link_libraries(${target} PRIVATE Qt6::Widgets)
    target_compile_definitions(${target} PRIVATE FWK_TEST_WIDGETS=1)
  endif()
  target_precompile_headers(${target} PRIVATE <gtest/gtest.h> ${FWK_PCH_CORE} ${FWK_PCH_GUI})
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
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
