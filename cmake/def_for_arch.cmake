# Writes the .def for one architecture: cmake -DIN=... -DOUT=... -DSTRIP=ON|OFF -P def_for_arch.cmake.
# x86_64 has no stdcall decorations, so there the "@N" suffixes go.
file(READ ${IN} def)
if(STRIP)
  string(REGEX REPLACE "@[0-9]+" "" def "${def}")
endif()
file(WRITE ${OUT} "${def}")
