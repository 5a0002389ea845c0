# For building on Debian: {fmt} and toml++ as header-only libraries, from the host's copies of their headers, and
# GoogleTest built from its sources. Only these folders of the host's include folder are seen, so
# that no header of the host's C library reaches the Windows build.
set(host_headers ${PROJECT_BINARY_DIR}/host_headers)
foreach(library fmt toml++)
  file(MAKE_DIRECTORY ${host_headers})
  if(NOT EXISTS ${host_headers}/${library})
    file(CREATE_LINK /usr/include/${library} ${host_headers}/${library} SYMBOLIC)
  endif()
endforeach()

add_library(fmt::fmt INTERFACE IMPORTED)
target_include_directories(fmt::fmt SYSTEM INTERFACE ${host_headers})
target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY)

add_library(tomlplusplus::tomlplusplus INTERFACE IMPORTED)
target_include_directories(tomlplusplus::tomlplusplus SYSTEM INTERFACE ${host_headers})
target_compile_definitions(tomlplusplus::tomlplusplus INTERFACE TOML_HEADER_ONLY=1)

set(VEMO_GOOGLETEST_SOURCES /usr/src/googletest CACHE PATH "GoogleTest's sources")
