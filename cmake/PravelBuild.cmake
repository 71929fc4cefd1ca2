# Compiler and linker settings shared by every target.

add_compile_options(-Wall -Wextra)

if(WIN32)
  enable_language(RC)
  set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  set(CMAKE_ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)
  # Strings inside the product are ANSI: every Win32 call is made by its A name.
  add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601 WINVER=0x0601)
  # The C++ runtime, winpthreads and zlib go into each binary, so that it
  # imports only Windows system DLLs.
  add_link_options(-static -static-libgcc -static-libstdc++)
  # Debug information in every build; the shipped binaries leave it beside
  # them in a file of its own (pravel_shipped_binary).
  add_compile_options(-g)
  find_library(PRAVEL_ZLIB NAMES libz.a REQUIRED)
  add_library(pravel_zlib INTERFACE)
  target_link_libraries(pravel_zlib INTERFACE ${PRAVEL_ZLIB})
  # Every Windows program of the build runs through Wine, in this build's own prefix.
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_SOURCE_DIR}/cmake/wine-run ${CMAKE_BINARY_DIR})
  file(WRITE ${CMAKE_BINARY_DIR}/wine-arch ${PRAVEL_WINE_ARCH})
else()
  find_package(ZLIB REQUIRED)
  add_library(pravel_zlib INTERFACE)
  target_link_libraries(pravel_zlib INTERFACE ZLIB::ZLIB)
  option(PRAVEL_SANITIZE "Build with AddressSanitizer and UBSan" ON)
  # ThreadSanitizer cannot be combined with AddressSanitizer: a build of its own.
  option(PRAVEL_THREAD_SANITIZER "Build with ThreadSanitizer instead" OFF)
  # The fuzz targets (clang's libFuzzer): the code they reach is instrumented
  # for coverage, under AddressSanitizer and UBSan.
  option(PRAVEL_FUZZ "Build the archive code's fuzz targets (clang)" OFF)
  if(PRAVEL_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
    add_link_options(-fsanitize=address,undefined)
  elseif(PRAVEL_THREAD_SANITIZER)
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
  elseif(PRAVEL_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
    add_link_options(-fsanitize=address,undefined)
  endif()
  find_package(Threads REQUIRED)
endif()

# Version information for a Windows binary: pravel_version_resource(target
# "file description" "original file name").
function(pravel_version_resource target description filename)
  set(PRAVEL_FILE_DESCRIPTION "${description}")
  set(PRAVEL_ORIGINAL_FILENAME "${filename}")
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
  configure_file(${CMAKE_SOURCE_DIR}/cmake/version.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
endfunction()

# A DLL's exports: `def_source` lists them with their stdcall decorations
# ("Name@N"). On i686 the DLL exports them undecorated (--kill-at); x86_64 has
# no decorations, so they are stripped there. Sets <out_var> to the .def for
# this architecture, for an import library made from it (with
# PRAVEL_KILL_AT, empty on x86_64, passed to dlltool).
set(PRAVEL_KILL_AT "")
if(WIN32 AND CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(PRAVEL_KILL_AT --kill-at)
endif()
function(pravel_exports target def_source out_var)
  get_filename_component(name ${def_source} NAME)
  set(def ${CMAKE_CURRENT_BINARY_DIR}/${name})
  if(PRAVEL_KILL_AT)
    set(strip OFF)
  else()
    set(strip ON)
  endif()
  add_custom_command(OUTPUT ${def}
    COMMAND ${CMAKE_COMMAND} -DIN=${def_source} -DOUT=${def} -DSTRIP=${strip}
            -P ${CMAKE_SOURCE_DIR}/cmake/def_for_arch.cmake
    DEPENDS ${def_source} ${CMAKE_SOURCE_DIR}/cmake/def_for_arch.cmake
    VERBATIM)
  target_sources(${target} PRIVATE ${def})
  if(PRAVEL_KILL_AT)
    target_link_options(${target} PRIVATE -Wl,--kill-at)
  endif()
  set(${out_var} ${def} PARENT_SCOPE)
endfunction()

# A binary the packages ship: after linking, its debug information moves into
# <file>.debug beside it in the build folder, and the binary keeps only a link
# to that file, so a debugger finds it while the package carries none of it.
function(pravel_shipped_binary target)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${PRAVEL_OBJCOPY} --only-keep-debug $<TARGET_FILE:${target}> $<TARGET_FILE:${target}>.debug
    COMMAND ${PRAVEL_OBJCOPY} --strip-debug --add-gnu-debuglink=$<TARGET_FILE:${target}>.debug
            $<TARGET_FILE:${target}>
    VERBATIM)
endfunction()
