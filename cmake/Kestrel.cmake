# Helpers shared by the folder CMakeLists files. Every folder globs its own
# sources, so adding a file never means touching a build file.

# kestrel_library(<target> [LINK libs...]): a static, position-independent
# library from the .cpp files of the calling folder that belong to the system
# it builds for (kestrel_own_system).
function(kestrel_library target)
  cmake_parse_arguments(ARG "" "" "LINK" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  kestrel_own_system(srcs)
  if(NOT srcs)
    set(stub ${CMAKE_CURRENT_BINARY_DIR}/${target}_empty.cpp)
    file(WRITE ${stub} "// no sources yet\n")
    set(srcs ${stub})
  endif()
  add_library(${target} STATIC ${srcs})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_LINK})
endfunction()

# kestrel_own_system(<list variable>): drops the files that belong to another
# operating system's back end: a file whose name ends in "Posix" or "Windows"
# (SerialPosix.cpp, TestEnvWindows.cpp) is built only for that system, so
# that another system's back end only adds files.
function(kestrel_own_system listvar)
  if(WIN32)
    set(other "Posix")
  else()
    set(other "Windows")
  endif()
  set(files ${${listvar}})
  list(FILTER files EXCLUDE REGEX "${other}\\.cpp$")
  set(${listvar} ${files} PARENT_SCOPE)
endfunction()

# Paths that tests find their files by, as the test programs see them: the
# Windows build's tests run under Wine, which shows the build machine's
# root folder as drive Z:.
if(WIN32 AND CMAKE_CROSSCOMPILING)
  set(KESTREL_TEST_PATH_PREFIX "Z:")
else()
  set(KESTREL_TEST_PATH_PREFIX "")
endif()
set(KESTREL_TEST_SOURCE_DIR "${KESTREL_TEST_PATH_PREFIX}${PROJECT_SOURCE_DIR}")
# The longest test takes seconds; under Wine a program now and then does not
# end after its last line, and the test run starts such a test once more
# (scripts/test), so the limit there is shorter.
if(WIN32 AND CMAKE_CROSSCOMPILING)
  set(KESTREL_TEST_TIMEOUT 120)
else()
  set(KESTREL_TEST_TIMEOUT 300)
endif()
set(KESTREL_TEST_BIN_DIR "${KESTREL_TEST_PATH_PREFIX}${KESTREL_BIN_DIR}")

# kestrel_test(<name> <folder> [SYSTEM_STORE] [LINK libs...]): one GoogleTest
# program from the .cpp files of tests/<folder>, registered with CTest.
# SYSTEM_STORE: its tests write the program's values in the system's store;
# on Windows that is the registry, which every test program shares, so they
# do not run at the same time as other tests that write it.
function(kestrel_test name folder)
  cmake_parse_arguments(ARG "SYSTEM_STORE" "" "LINK" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  kestrel_own_system(srcs)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARG_LINK} kestrel_test_env GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE
    KESTREL_SOURCE_DIR="${KESTREL_TEST_SOURCE_DIR}"
    KESTREL_BIN_DIR="${KESTREL_TEST_BIN_DIR}")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  set(props TIMEOUT ${KESTREL_TEST_TIMEOUT})
  if(ARG_SYSTEM_STORE AND WIN32)
    list(APPEND props RESOURCE_LOCK kestrel_registry)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${props})
endfunction()

# kestrel_plugin(<target> <sources...>): a loadable module named exactly
# <target> plus the platform suffix, exporting only what its version script
# lists. DESCRIPTION: what the module is, for its version resource.
function(kestrel_plugin target)
  cmake_parse_arguments(ARG "" "EXPORTS;DESCRIPTION" "SOURCES;LINK;DEFINES" ${ARGN})
  add_library(${target} MODULE ${ARG_SOURCES})
  set_target_properties(${target} PROPERTIES PREFIX "" CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${target} PRIVATE ${ARG_DEFINES})
  target_link_libraries(${target} PRIVATE ${ARG_LINK})
  kestrel_version_record(${target} DESCRIPTION "${ARG_DESCRIPTION}")
  # On Windows the exports are the names marked with KESTREL_PLUGIN_EXPORT;
  # elsewhere the version script keeps everything else local.
  if(ARG_EXPORTS AND NOT WIN32)
    target_link_options(${target} PRIVATE "-Wl,--version-script=${ARG_EXPORTS}")
    set_target_properties(${target} PROPERTIES LINK_DEPENDS ${ARG_EXPORTS})
  endif()
endfunction()

# kestrel_version_record(<target> [DESCRIPTION <text>]): embeds the program
# version record in the module, readable from its file without loading it; on
# Windows also the version resource with the same numbers, the maker's name
# and DESCRIPTION (the module's name when there is none) as what the file is.
function(kestrel_version_record target)
  cmake_parse_arguments(ARG "" "DESCRIPTION" "" ${ARGN})
  target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/platform/VersionRecord.cpp)
  if(WIN32)
    if(NOT ARG_DESCRIPTION)
      set(ARG_DESCRIPTION ${target})
    endif()
    # The description reaches the resource compiler through a header of the
    # module's own, so that no quoting of its blanks and brackets is needed.
    set(dir ${CMAKE_CURRENT_BINARY_DIR}/version-${target})
    file(CONFIGURE OUTPUT ${dir}/ModuleDescription.h
      CONTENT "#define KESTREL_FILE_DESCRIPTION \"@ARG_DESCRIPTION@\"\n" @ONLY)
    target_include_directories(${target} PRIVATE $<$<COMPILE_LANGUAGE:RC>:${dir}>)
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/res/version.rc)
    target_compile_definitions(${target} PRIVATE
      $<$<COMPILE_LANGUAGE:RC>:KESTREL_MODULE_NAME=${target}>
      $<$<COMPILE_LANGUAGE:RC>:KESTREL_MODULE_FILE=$<TARGET_FILE_NAME:${target}>>
      $<$<COMPILE_LANGUAGE:RC>:KESTREL_PRODUCT_VERSION=${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},${PROJECT_VERSION_TWEAK}>
      $<$<COMPILE_LANGUAGE:RC>:KESTREL_PRODUCT_VERSION_TEXT=${PROJECT_VERSION}>)
  endif()
  target_compile_definitions(${target} PRIVATE
    KESTREL_VERSION_MAJOR=${PROJECT_VERSION_MAJOR} KESTREL_VERSION_MINOR=${PROJECT_VERSION_MINOR}
    KESTREL_VERSION_PATCH=${PROJECT_VERSION_PATCH} KESTREL_VERSION_TWEAK=${PROJECT_VERSION_TWEAK})
endfunction()
