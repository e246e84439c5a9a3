# Shared build settings of the project's own targets.

function(ostrel_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
  # Every program runs threads. gRPC and GoogleTest bring the flag to the targets that link them;
  # the same flag everywhere keeps one precompiled header valid for every target that shares it
  # (it defines a macro the C library reads).
  target_compile_options(${target} PRIVATE -pthread)
  target_link_options(${target} PRIVATE -pthread)
  if(OSTREL_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(CMAKE_UNITY_BUILD)
    # A unity batch includes its sources, so GCC takes every type they define for a header's and
    # warns of each that holds a type of the file's own (a coroutine's frame, a test's lambda).
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
  if(OSTREL_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
  if(OSTREL_FUZZ)
    # Coverage for libFuzzer in every library; the fuzzer's main is linked into the targets only.
    # clang 14 cannot emit the function-type check in coroutines ("Cannot represent a difference
    # across sections"), so that one check of the undefined-behaviour set is left out.
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link,address,undefined
                                             -fno-sanitize=function -fno-sanitize-recover=all
                                             -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
  target_compile_definitions(${target} PRIVATE QT_NO_KEYWORDS)
  if(OSTREL_PRECOMPILE_HEADERS)
    # Decided once the folder's file has named what the target links.
    cmake_language(EVAL CODE "cmake_language(DEFER CALL ostrel_share_precompiled_headers [[${target}]])")
  endif()
endfunction()

# The layer of precompiled headers (cmake/precompiled) that a target reuses: the fullest whose
# owner it is or links directly.
set(OSTREL_PRECOMPILED_LAYERS
  ostrel_test_support ostrel_test_headers
  ostrel_ui ostrel_screen_headers
  ostrel_platform ostrel_platform_headers)

# The first libraries of the build's longest path compile quickly without: a layer would hold them
# until it is compiled.
set(OSTREL_WITHOUT_PRECOMPILED_HEADERS ostrel_platform ostrel_messages)

function(ostrel_share_precompiled_headers target)
  get_target_property(own ${target} PRECOMPILE_HEADERS)
  if(own OR target IN_LIST OSTREL_WITHOUT_PRECOMPILED_HEADERS)
    return()
  endif()
  get_target_property(links ${target} LINK_LIBRARIES)
  if(NOT links)
    return()
  endif()
  set(layers ${OSTREL_PRECOMPILED_LAYERS})
  while(layers)
    list(POP_FRONT layers owner layer)
    if((owner STREQUAL target OR owner IN_LIST links) AND TARGET ${layer})
      target_precompile_headers(${target} REUSE_FROM ${layer})
      return()
    endif()
  endwhile()
endfunction()

# ostrel_add_library(<target> SOURCES ...): one static library per src/ folder.
function(ostrel_add_library target)
  cmake_parse_arguments(ARG "" "" "SOURCES" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  ostrel_target_defaults(${target})
  target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  # The libraries build one after another (a QML module's generated steps wait for every library
  # it links), so each one's longest batch lies on the path to every program; smaller batches
  # shorten that path for a little more processor time.
  set_target_properties(${target} PROPERTIES UNITY_BUILD_BATCH_SIZE 2)
endfunction()

# ostrel_add_test(<name> SOURCES ... LIBRARIES ...): one GoogleTest program per tests/ folder,
# registered with CTest as one test.
function(ostrel_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  ostrel_target_defaults(${name})
  target_link_libraries(${name} PRIVATE ostrel_test_support ${ARG_LIBRARIES})
  if(OSTREL_SANITIZE)
    target_sources(${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests/support/KeepLibrariesLoaded.cpp")
    target_link_options(${name} PRIVATE "LINKER:--export-dynamic-symbol=dlclose")
  endif()
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "OSTREL_SCREENS_DIR=${CMAKE_BINARY_DIR}/screens;QML_IMPORT_PATH=${CMAKE_BINARY_DIR}/qml"
    TIMEOUT 600)
endfunction()

# ostrel_add_fuzz_target(<name> SOURCES ... LIBRARIES ...): one libFuzzer program per decoder,
# built only with OSTREL_FUZZ; its seed corpus is tests/fuzz/<name>/.
function(ostrel_add_fuzz_target name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES" ${ARGN})
  add_executable(${name}_fuzzer ${ARG_SOURCES})
  ostrel_target_defaults(${name}_fuzzer)
  target_include_directories(${name}_fuzzer PRIVATE "${PROJECT_SOURCE_DIR}/src")
  target_link_options(${name}_fuzzer PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name}_fuzzer PRIVATE ${ARG_LIBRARIES})
  set_target_properties(${name}_fuzzer PROPERTIES
    OUTPUT_NAME "${name}"
    RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/targets")
endfunction()
