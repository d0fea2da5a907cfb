# Helpers that give every library, test executable, fuzz target and benchmark the same shape.
#
# Build cost: libraries and test executables compile in unity batches, so the Qt and standard headers are read
# once per batch rather than once per unit. There are no precompiled headers: gcc's are large (170 MB for the
# Qt headers the tree uses) and every unit loading one spent more system time than the header parse it saved.
# A unit whose file-local names clash with another's in its batch is best fixed by renaming; else keep it out
# of batches in its folder's CMakeLists.txt:
#   set_source_files_properties(<file> PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)

option(FWK_UNITY "Compile libraries and test executables in unity batches" ON)
set(FWK_UNITY_BATCH_SIZE 16 CACHE STRING "Units per unity batch")

# fwk_library_order(<out>): the library folders of cmake/library-order.txt, lowest first.
function(fwk_library_order out)
  set(order_file "${PROJECT_SOURCE_DIR}/cmake/library-order.txt")
  set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${order_file}")
  file(STRINGS "${order_file}" lines REGEX "^[^#]")
  set(result)
  foreach(line IN LISTS lines)
    # "name: what it may use" names a library beside the order.
    string(REGEX REPLACE ":.*" "" line "${line}")
    separate_arguments(names UNIX_COMMAND "${line}")
    list(APPEND result ${names})
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# fwk_unity(<target>): the target compiles in unity batches (when FWK_UNITY is on).
function(fwk_unity target)
  if(FWK_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${FWK_UNITY_BATCH_SIZE})
    # gcc warns of classes in anonymous namespaces used by members of another once their files share a
    # batch; within one target that is harmless. Clang has no such warning.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
endfunction()

# fwk_library(<name> [DEPS <targets>...] [GUI] [FAST])
# A static library of every .cpp below the folder (subfolders included), compiled in unity batches. GUI is
# kept for the callers' sake: every library sees QtGui through the platform layer. FAST: the library holds
# pixel loops that need the compiler's full optimisation (-O3, which vectorises them) in every optimised build.
function(fwk_library name)
  cmake_parse_arguments(ARG "GUI;FAST" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  add_library(${name} STATIC ${sources})
  if(NOT sources MATCHES "\\.cpp")
    # A folder that has no units yet still builds, so callers can link it.
    target_sources(${name} PRIVATE "${PROJECT_SOURCE_DIR}/cmake/empty.cpp")
  endif()
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC Qt6::Core Qt6::Gui ${ARG_DEPS})
  if(ARG_FAST)
    target_compile_options(${name} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-O3>)
  endif()
  fwk_unity(${name})
endfunction()

# fwk_fast_sources(<file>...): pixel loops in a library that is otherwise compiled at the default level get -O3
# in every optimised build, file by file, so the rest of the library keeps its cheaper compile. Such a file is
# compiled on its own, outside the unity batches, since a batch shares one set of options.
function(fwk_fast_sources)
  foreach(file IN LISTS ARGN)
    set_source_files_properties(${file} PROPERTIES
      COMPILE_OPTIONS $<$<NOT:$<CONFIG:Debug>>:-O3>
      SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
endfunction()

# fwk_test_main(<out> [WIDGETS]): the shared entry point of the test executables, a QGuiApplication (or with
# WIDGETS a QApplication) around the GoogleTest run; compiled once, linked into every test executable.
function(fwk_test_main out)
  cmake_parse_arguments(ARG "WIDGETS" "" "" ${ARGN})
  if(ARG_WIDGETS)
    set(lib fwk_test_main_widgets)
    set(source test_main_widgets.cpp)
  else()
    set(lib fwk_test_main)
    set(source test_main.cpp)
  endif()
  if(NOT TARGET ${lib})
    add_library(${lib} OBJECT "${PROJECT_SOURCE_DIR}/tests/common/${source}")
    target_include_directories(${lib} PRIVATE "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${lib} PUBLIC Qt6::Widgets GTest::gtest GTest::gmock)
    if(ARG_WIDGETS)
      # The check that no test leaves a mouse button held reads QTest's state.
      find_package(Qt6 REQUIRED COMPONENTS Test)
      target_link_libraries(${lib} PUBLIC Qt6::Test)
    endif()
    fwk_light_optimisation(${lib})
    # The suite's own font configuration.
    target_compile_definitions(${lib} PRIVATE FWK_TEST_FONTS_DIR="${PROJECT_SOURCE_DIR}/tests/fonts")
    if(SANITIZE OR FUZZ)
      target_compile_definitions(${lib} PRIVATE FWK_LSAN_SUPPRESSIONS="${PROJECT_SOURCE_DIR}/tests/fuzz/lsan.supp")
    endif()
  endif()
  set(${out} ${lib} PARENT_SCOPE)
endfunction()

# Sanitizer runs take the leak suppressions of the system libraries (fontconfig keeps its caches for the
# whole process); one property of its own, as a second variable in ENVIRONMENT does not survive test discovery.
# The test programs also name the file themselves (test_main.cpp), as ctest lists their tests without any test
# property; the variable still reaches the programs they start.
if(SANITIZE OR FUZZ)
  set(FWK_TEST_LSAN "LSAN_OPTIONS=set:suppressions=${PROJECT_SOURCE_DIR}/tests/fuzz/lsan.supp")
else()
  set(FWK_TEST_LSAN "")
endif()

# fwk_test(<library> [DEPS <targets>...] [WIDGETS] [QUEUE_SUITES <suites>...])
# One GoogleTest executable test_<library> of the *_test.cpp files in tests/<library>/, compiled in unity
# batches. The folder's other units (fixtures and builders its tests share) form the object library
# test_<library>_support, compiled once; the tests of a library above reuse them with DEPS test_<lib>_support.
# WIDGETS: the tests run under a QApplication. QUEUE_SUITES: the suites that print on the private CUPS scheduler's
# queue (its fixture lives with the printing dialogs' tests).
function(fwk_test library)
  cmake_parse_arguments(ARG "WIDGETS" "" "DEPS;QUEUE_SUITES" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(NOT sources)
    return()
  endif()
  set(target test_${library})
  set(support_sources ${sources})
  list(FILTER support_sources EXCLUDE REGEX "_test\\.cpp$")
  # A small program of the tests (a fake peer, say) has its own main.cpp and target.
  list(FILTER support_sources EXCLUDE REGEX "/main\\.cpp$")
  list(FILTER sources INCLUDE REGEX "_test\\.cpp$")
  if(ARG_WIDGETS)
    fwk_test_main(main WIDGETS)
  else()
    fwk_test_main(main)
  endif()
  # Object libraries: every object reaches the executable, so fixtures that register themselves at start-up
  # (a test environment, say) are not dropped as unused archive members would be.
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${library} ${ARG_DEPS} ${main})
  fwk_test_settings(${target})
  fwk_unity(${target})
  if(support_sources)
    add_library(${target}_support OBJECT ${support_sources})
    target_link_libraries(${target}_support PUBLIC ${library} ${ARG_DEPS} GTest::gtest GTest::gmock)
    fwk_test_settings(${target}_support)
    fwk_unity(${target}_support)
    target_link_libraries(${target} PRIVATE ${target}_support)
  endif()
  set(queue_patterns)
  foreach(suite IN LISTS ARG_QUEUE_SUITES)
    list(APPEND queue_patterns "${suite}.*")
  endforeach()
  fwk_add_gtests(${target} EXCLUDE ${queue_patterns})
  if(ARG_QUEUE_SUITES)
    fwk_queue_tests(${target} ${ARG_QUEUE_SUITES})
  endif()
endfunction()

# fwk_queue_tests(<target> <suites>...): the suites print on the private scheduler's queue, so they get its fixture
# and CUPS_SERVER before their first printer call, one at a time (one queue, one output file). Each test runs in
# a process of its own, or, with FWK_TESTS_WHOLE, the suites together in one.
function(fwk_queue_tests target)
  set(cups_dir "${CMAKE_BINARY_DIR}/cups")
  set(FWK_QUEUE_TARGET ${target})
  list(JOIN ARGN "|" FWK_QUEUE_SUITES)
  set(FWK_QUEUE_ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen;CUPS_SERVER=${cups_dir}/cups.sock;FWK_CUPS_DIR=${cups_dir};FWK_PRINTUI_TESTS=${PROJECT_SOURCE_DIR}/tests/printui")
  if(FWK_TESTS_WHOLE)
    list(JOIN ARGN ".*:" filter)
    add_test(NAME ${target}_queue COMMAND ${target} --gtest_brief=1 "--gtest_filter=${filter}.*")
    set_tests_properties(${target}_queue PROPERTIES FIXTURES_REQUIRED fwk_cupsd RESOURCE_LOCK fwk_cups_queue
      TIMEOUT 1800 ENVIRONMENT "${FWK_QUEUE_ENVIRONMENT}")
  else()
    # Read by ctest after the program's tests are listed.
    set(file "${CMAKE_CURRENT_BINARY_DIR}/${target}_queue_tests.cmake")
    configure_file("${PROJECT_SOURCE_DIR}/cmake/queue_tests.cmake.in" "${file}" @ONLY)
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${file}")
  endif()
endfunction()

# fwk_add_gtests(<target> [EXCLUDE <suite patterns>...]): the GoogleTest program's tests for ctest. By default each
# test is an entry of its own, run in a fresh process (so a test that passes only after others fails). With
# FWK_TESTS_WHOLE the program is one entry, run whole: every process start costs about 0.2 CPU-seconds, which
# over three thousand tests is most of what the tests cost. EXCLUDE leaves suites out of the whole run (those
# that need a fixture; fwk_queue_tests adds the queue suites as an entry of their own).
function(fwk_add_gtests target)
  cmake_parse_arguments(ARG "" "" "EXCLUDE" ${ARGN})
  if(FWK_TESTS_WHOLE)
    set(filter "")
    foreach(pattern IN LISTS ARG_EXCLUDE)
      string(APPEND filter ":${pattern}")
    endforeach()
    if(filter)
      string(SUBSTRING "${filter}" 1 -1 filter)
      set(filter "--gtest_filter=-${filter}")
    endif()
    add_test(NAME ${target} COMMAND ${target} --gtest_brief=1 ${filter})
    set_tests_properties(${target} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
      ENVIRONMENT_MODIFICATION "${FWK_TEST_LSAN}" TIMEOUT 1800)
  else()
    gtest_discover_tests(${target}
      DISCOVERY_MODE PRE_TEST
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ENVIRONMENT_MODIFICATION "${FWK_TEST_LSAN}"
      DISCOVERY_TIMEOUT 60)
  endif()
endfunction()

# fwk_test_settings(<target>): include paths, definitions and optimisation of test code.
function(fwk_test_settings target)
  # The tests folder stays on the path for older includes of the form "common/test_support.h".
  target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}" "${PROJECT_SOURCE_DIR}/tests")
  target_compile_definitions(${target} PRIVATE FWK_TEST_OUTPUT_DIR="${PROJECT_BINARY_DIR}/test-output")
  fwk_light_optimisation(${target})
endfunction()

# fwk_light_optimisation(<target>): code that only drives the libraries (tests, and benchmarks that CI only
# smoke-runs) compiles with -Og in optimised builds: the assertion macros expand to so much code that -O2 costs
# two and a half times the compile (-O1 still a third more than -Og), and the time a test runs is spent in the
# libraries, which keep their full optimisation.
function(fwk_light_optimisation target)
  target_compile_options(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-Og>)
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
  if(NOT FWK_BENCH_OPTIMISED)
    fwk_light_optimisation(${name})
  endif()
endfunction()

# fwk_reuse_pch(<target> <host>): left for callers from the time of shared precompiled headers; it only links
# the Qt modules such a header brought.
function(fwk_reuse_pch target host)
  target_link_libraries(${target} PRIVATE Qt6::Core Qt6::Gui Qt6::Widgets Qt6::PrintSupport)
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

# The name a shared library is loaded by at run time (its SONAME), for code that loads it on first use instead of
# linking it: Library is the file the linker would take (e.g. from pkg-config's <prefix>_LINK_LIBRARIES).
function(fwk_soname out library)
  file(REAL_PATH "${library}" real)
  execute_process(COMMAND "${CMAKE_READELF}" -d "${real}" OUTPUT_VARIABLE dynamic RESULT_VARIABLE failed)
  if(failed OR NOT dynamic MATCHES "Library soname: \\[([^]]+)\\]")
    message(FATAL_ERROR "No SONAME in ${library}")
  endif()
  set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()

# fwk_random_user(<name> <main source> DEPS <targets>... SEEDS <seeds>... STEPS <n>)
# A program driven by the seeded random user (tests/common/random_user.*), with the suite's fonts; ctest runs it
# once per seed.
function(fwk_random_user name main)
  cmake_parse_arguments(ARG "" "STEPS" "DEPS;SEEDS" ${ARGN})
  find_package(Qt6 REQUIRED COMPONENTS Test)
  add_executable(${name} ${main} "${PROJECT_SOURCE_DIR}/tests/common/random_user.cpp"
                                 "${PROJECT_SOURCE_DIR}/tests/common/random_user.h")
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} Qt6::Test)
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}")
  target_compile_definitions(${name} PRIVATE FWK_TEST_FONTS_DIR="${PROJECT_SOURCE_DIR}/tests/fonts"
                                             FWK_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                             FWK_TEST_OUTPUT_DIR="${PROJECT_BINARY_DIR}/test-output")
  fwk_light_optimisation(${name})
  foreach(seed IN LISTS ARG_SEEDS)
    add_test(NAME ${name}_seed_${seed} COMMAND ${name} --seed=${seed} --steps=${ARG_STEPS})
    set_tests_properties(${name}_seed_${seed} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
      ENVIRONMENT_MODIFICATION "${FWK_TEST_LSAN}" TIMEOUT 600)
  endforeach()
endfunction()
