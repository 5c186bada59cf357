# Shared build settings: warning flags, sanitizers, and helpers that keep each
# module's CMakeLists short.
find_package(PkgConfig REQUIRED)
option(LANEWAY_STRICT "Fail configuration when a module or test source is missing" OFF)
option(LANEWAY_TSAN "Build with ThreadSanitizer; the threaded_tests target builds the tests it is for" OFF)
option(LANEWAY_FUZZ "Build the libFuzzer targets under fuzz/ (clang only), every library instrumented for them" OFF)
if((LANEWAY_SANITIZE OR LANEWAY_FUZZ) AND LANEWAY_TSAN)
  message(FATAL_ERROR "ThreadSanitizer cannot be combined with AddressSanitizer: use two build folders")
endif()
find_package(Threads REQUIRED)

add_library(laneway_flags INTERFACE)
target_include_directories(laneway_flags INTERFACE ${PROJECT_SOURCE_DIR})
target_compile_options(laneway_flags INTERFACE -Wall -Wextra)
if(LANEWAY_WERROR)
  target_compile_options(laneway_flags INTERFACE -Werror)
endif()
if(LANEWAY_SANITIZE)
  target_compile_options(laneway_flags INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(laneway_flags INTERFACE -fsanitize=address,undefined)
endif()
if(LANEWAY_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "the fuzzers need clang: configure with CC=clang-14 CXX=clang++-14")
  endif()
  # -Wno-unknown-warning-option: GCC-only warnings silenced by pragma.
  target_compile_options(laneway_flags INTERFACE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined -Wno-unknown-warning-option)
  target_link_options(laneway_flags INTERFACE -fsanitize=address,undefined)
endif()
if(LANEWAY_TSAN)
  target_compile_options(laneway_flags INTERFACE -fsanitize=thread)
  target_link_options(laneway_flags INTERFACE -fsanitize=thread)
endif()

# laneway_library(NAME DEPS...) builds every .cpp but main.cpp in the calling folder into a
# static library NAME that links DEPS publicly.
function(laneway_library name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")  # an executable's entry point
  if(NOT sources AND NOT LANEWAY_STRICT)
    message(WARNING "${name}: no sources yet; library skipped")
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_link_libraries(${name} PUBLIC laneway_flags ${ARGN})
endfunction()

# laneway_test(NAME [THREADED] SOURCES... LIBS ...) adds one GoogleTest
# executable, registered with ctest case by case. THREADED marks tests that
# run code on several threads: they carry the ctest label "threaded" and are
# what the threaded_tests target builds (the ThreadSanitizer run). WINDOWED
# marks tests that open GL windows: they run without the leak check, whose exit
# scan can crash on the GL driver's threads winding down under load, and whose
# findings there would be the X and GL drivers' own kept memory. ALONE marks
# windowed tests that read their window back from the X server: they run by
# themselves, since another test's window on top would hide theirs.
find_package(GTest REQUIRED)
include(GoogleTest)
add_custom_target(threaded_tests)
function(laneway_test name)
  cmake_parse_arguments(T "THREADED;WINDOWED;ALONE" "" "SOURCES;LIBS" ${ARGN})
  # While several modules are being written side by side, a half-made test
  # folder only warns; the test command builds strictly.
  foreach(src ${T_SOURCES})
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${src} AND NOT LANEWAY_STRICT)
      message(WARNING "${name}: ${src} is missing; test skipped")
      return()
    endif()
  endforeach()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE laneway_flags ${T_LIBS} GTest::gtest GTest::gtest_main Threads::Threads)
  # PROPERTIES is a flat list of name-value pairs: a value holding ";" would
  # split and shift every later pair.
  set(extra "")
  if(T_THREADED)
    set(extra LABELS threaded)
    add_dependencies(threaded_tests ${name})
  endif()
  if(T_WINDOWED)
    list(APPEND extra ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=string_append::detect_leaks=0")
  endif()
  if(T_ALONE)
    list(APPEND extra RUN_SERIAL TRUE)
  endif()
  gtest_discover_tests(${name} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "LANEWAY_SOURCE_DIR=${PROJECT_SOURCE_DIR}" ${extra})
endfunction()

# Every subfolder of the calling folder that has a CMakeLists.txt is added, so
# new modules need no edit of a shared file.
macro(laneway_add_subfolders)
  file(GLOB _children LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT _children)
  foreach(_child ${_children})
    if(IS_DIRECTORY ${_child} AND EXISTS ${_child}/CMakeLists.txt)
      add_subdirectory(${_child})
    endif()
  endforeach()
endmacro()

# Writes module_links.txt in the build folder: for every target of the
# project its kind, folder, sources and direct link libraries, one per line,
# tab-separated. tools/check_includes.py checks the includes against it.
function(laneway_write_module_links)
  set(lines "")
  set(folders ${PROJECT_SOURCE_DIR})
  while(folders)
    list(POP_FRONT folders folder)
    get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
    list(APPEND folders ${subfolders})
    get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
      get_target_property(kind ${target} TYPE)
      if(NOT kind MATCHES "^(STATIC_LIBRARY|EXECUTABLE)$")
        continue()
      endif()
      get_target_property(dir ${target} SOURCE_DIR)
      get_target_property(sources ${target} SOURCES)
      get_target_property(links ${target} LINK_LIBRARIES)
      if(NOT links)
        set(links "")
      endif()
      string(APPEND lines "${target}\t${kind}\t${dir}\t${sources}\t${links}\n")
    endforeach()
  endwhile()
  file(WRITE ${PROJECT_BINARY_DIR}/module_links.txt "${lines}")
endfunction()
