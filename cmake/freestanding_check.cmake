# The 16-bit objects must not reach for the heap, exceptions or the C++
# runtime. The check reads the objects and archives that the DOS build makes
# (the start-up and entry, the core, the DOS runtime and the text vocabulary),
# so the 16-bit flags and the lists of sources are kept in one place only:
# src/platform/dos/CMakeLists.txt and the lists it compiles.
if(TAMRIK_BUILD_DOS)
  find_program(TAMRIK_DOS_NM NAMES gcc-nm REQUIRED)
  get_property(dos_start GLOBAL PROPERTY TAMRIK_DOS_START_OBJECTS)
  get_property(dos_libraries GLOBAL PROPERTY TAMRIK_DOS_LIBRARIES)
  add_test(NAME freestanding_objects
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/check_freestanding.sh ${TAMRIK_DOS_NM} ${dos_start}
            ${dos_libraries})
else()
  message(STATUS "TAMRIK_BUILD_DOS is off: no 16-bit objects, so no freestanding check")
endif()
