# Helpers shared by every folder of the tree.

function(quillora_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  # Every target of ours passes here, so this is where unity builds (CMAKE_UNITY_BUILD, set by
  # the check presets) are told that their generated files include .cpp files on purpose.
  set_property(TARGET ${target} PROPERTY UNITY_BUILD_CODE_BEFORE_INCLUDE
               "// NOLINTNEXTLINE(bugprone-suspicious-include)")
  if(QUILLORA_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
    # g++ 12 reports overlapping copies inside std::string's own operator+ with -O3 (a known
    # false positive of its -Wrestrict); it stays a warning so it cannot fail the build.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Wno-error=restrict)
    endif()
  endif()
endfunction()

# Runs the test executable's discovered tests through ctest, labelled `unit` unless
# LABEL says otherwise (`ctest -L unit`, `ctest -L e2e`).
function(quillora_tests name dir)
  cmake_parse_arguments(ARG "" "LABEL" "DEPS" ${ARGN})
  if(NOT ARG_LABEL)
    set(ARG_LABEL unit)
  endif()
  file(GLOB_RECURSE tests CONFIGURE_DEPENDS ${QUILLORA_ROOT}/${dir}/*_test.cpp)
  if(NOT tests)
    return()
  endif()
  file(GLOB_RECURSE support CONFIGURE_DEPENDS ${QUILLORA_ROOT}/${dir}/*_testsupport.cpp)
  add_executable(${name} ${tests} ${support})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${QUILLORA_ROOT})
  target_compile_definitions(${name} PRIVATE QUILLORA_SOURCE_DIR="${QUILLORA_ROOT}")
  quillora_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT 300 LABELS ${ARG_LABEL})
endfunction()

# A static library made of every .cpp below `dir` that is not a test, plus the
# test executable `<name>_tests` made of its *_test.cpp files.
function(quillora_module name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE all CONFIGURE_DEPENDS ${QUILLORA_ROOT}/${dir}/*.cpp)
  set(sources "")
  foreach(f ${all})
    if(NOT f MATCHES "_test\\.cpp$" AND NOT f MATCHES "_testsupport\\.cpp$")
      list(APPEND sources ${f})
    endif()
  endforeach()
  if(NOT sources)
    set(stub ${CMAKE_BINARY_DIR}/stubs/${name}_stub.cpp)
    file(WRITE ${stub} "// ${name} has no sources yet\n")
    set(sources ${stub})
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${QUILLORA_ROOT})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  quillora_warnings(${name})
  quillora_tests(${name}_tests ${dir} DEPS ${name})
  # Remembered for the link check: which of our modules this one may take symbols from.
  set(own_deps "")
  foreach(dep ${ARG_DEPS})
    if(dep MATCHES "^(platform|app)_")
      list(APPEND own_deps ${dep})
    endif()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY QUILLORA_MODULES ${name})
  set_property(GLOBAL PROPERTY QUILLORA_MODULE_DEPS_${name} "${own_deps}")
endfunction()

# Writes `file` with one line per module: its name, its archive and the modules it lists, for
# scripts/check-links.
function(quillora_write_link_map file)
  get_property(modules GLOBAL PROPERTY QUILLORA_MODULES)
  set(content "")
  foreach(m ${modules})
    get_property(deps GLOBAL PROPERTY QUILLORA_MODULE_DEPS_${m})
    list(JOIN deps " " deps_text)
    string(APPEND content "${m} $<TARGET_FILE:${m}> ${deps_text}\n")
  endforeach()
  file(GENERATE OUTPUT ${file} CONTENT "${content}")
endfunction()
