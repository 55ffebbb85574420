# Run by cmake --install. The manual page's SEE ALSO names the folder that
# holds the README, and only now is the prefix known for sure: --prefix may
# differ from the one the build was configured with.
#   TAMRIK_MANUAL_PAGE  the page as the build wrote it
#   TAMRIK_DOCDIR       the documentation folder, relative to the prefix or not
#   TAMRIK_MANDIR       the manual folder, likewise
set(docs "${TAMRIK_DOCDIR}")
if(NOT IS_ABSOLUTE "${docs}")
  set(docs "${CMAKE_INSTALL_PREFIX}/${docs}")
endif()
set(man1 "${TAMRIK_MANDIR}/man1")
if(NOT IS_ABSOLUTE "${man1}")
  set(man1 "${CMAKE_INSTALL_PREFIX}/${man1}")
endif()
# A backslash in the folder's name is written as roff reads one.
string(REPLACE "\\" "\\e" roff_docs "${docs}")

file(READ "${TAMRIK_MANUAL_PAGE}" page)
string(REGEX REPLACE "\n\\.ds Dp [^\n]*" "\n.ds Dp ${roff_docs}" page "${page}")
get_filename_component(staging "${TAMRIK_MANUAL_PAGE}" DIRECTORY)
file(WRITE "${staging}/installed/tamrik.1" "${page}")
file(INSTALL DESTINATION "${man1}" TYPE FILE FILES "${staging}/installed/tamrik.1")
