# Test entries. Each test program is one CTest entry, so Wine starts once per
# program rather than once per test case.

# pravel_add_test(name SOURCES ... [LIBS ...] [TIMEOUT s] [ENVIRONMENT ...]
#                 [FIXTURES_SETUP ...] [FIXTURES_REQUIRED ...])
# A GoogleTest program. In a Windows build it runs through Wine in the build's
# prefix; those programs share the prefix's registry, temporary folder and
# desktop, so they run one at a time (the "wineprefix" lock).
function(pravel_add_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS;ENVIRONMENT;FIXTURES_SETUP;FIXTURES_REQUIRED" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} pravel_test_main)
  add_test(NAME ${name} COMMAND ${name})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT})
  if(WIN32)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK wineprefix)
  endif()
  foreach(p ENVIRONMENT FIXTURES_SETUP FIXTURES_REQUIRED)
    if(T_${p})
      set_tests_properties(${name} PROPERTIES ${p} "${T_${p}}")
    endif()
  endforeach()
endfunction()

# pravel_add_check(name COMMAND ... [FIXTURES_REQUIRED ...] [FIXTURES_SETUP ...])
# A check made by a native tool (unzip, bsdtar, 7z, python3, objdump...).
function(pravel_add_check name)
  cmake_parse_arguments(T "" "" "COMMAND;FIXTURES_SETUP;FIXTURES_REQUIRED" ${ARGN})
  add_test(NAME ${name} COMMAND ${T_COMMAND})
  set_tests_properties(${name} PROPERTIES TIMEOUT 300)
  foreach(p FIXTURES_SETUP FIXTURES_REQUIRED)
    if(T_${p})
      set_tests_properties(${name} PROPERTIES ${p} "${T_${p}}")
    endif()
  endforeach()
endfunction()
