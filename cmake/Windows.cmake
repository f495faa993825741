# What the Windows build (cross-built with mingw-w64, see
# mingw-w64-x86_64.cmake) does differently. scripts/build-windows passes the
# folders that scripts/setup-windows prepared:
#   KESTREL_BOOST_INCLUDE  the Boost 1.81 headers (Boost.Regex is header-only
#                          there, so no Windows Boost library is needed)
#   wxWidgets_CONFIG_EXECUTABLE, GTest_DIR  through the usual find modules

enable_language(RC)

# The prepared folders hold Windows files: let the find modules look there
# as they look in the cross compiler's own root.
if(wxWidgets_CONFIG_EXECUTABLE)
  get_filename_component(wx_prefix ${wxWidgets_CONFIG_EXECUTABLE} DIRECTORY)
  get_filename_component(wx_prefix ${wx_prefix} DIRECTORY)
  list(APPEND CMAKE_FIND_ROOT_PATH ${wx_prefix})
endif()

set(Boost_NO_BOOST_CMAKE ON)
set(Boost_INCLUDE_DIR ${KESTREL_BOOST_INCLUDE} CACHE PATH "Boost headers for Windows")
find_package(Boost 1.76 REQUIRED)
if(NOT TARGET Boost::regex)
  add_library(Boost::regex INTERFACE IMPORTED)
  target_link_libraries(Boost::regex INTERFACE Boost::headers)
endif()

# snprintf and friends with the C99 forms (%lld, %zu) the sources use, and
# no min/max macros from the Windows headers.
add_compile_definitions(__USE_MINGW_ANSI_STDIO=1 NOMINMAX)

# The export listing of a module, for the test that checks plug-in exports.
find_program(KESTREL_OBJDUMP NAMES ${KESTREL_MINGW_TRIPLE}-objdump REQUIRED)
