cmake_minimum_required(VERSION 3.25)
# Installs the build in BUILD_DIR under PREFIX and checks that what a desktop needs is there,
# and the licence of the font the program carries.
include(${CMAKE_CURRENT_LIST_DIR}/../support/install_and_check.cmake)
install_and_check("${BUILD_DIR}" "${PREFIX}"
  FILES bin/ztarn share/applications/ztarn.desktop share/icons/hicolor/scalable/apps/ztarn.svg
        share/doc/ztarn/LiberationSans-LICENSE.txt
  ENTRY share/applications/ztarn.desktop
  LINES [[Exec=ztarn]] [[Icon=ztarn]] [[Categories=Game\;LogicGame\;]])
file(READ "${PREFIX}/share/doc/ztarn/LiberationSans-LICENSE.txt" licence)
string(FIND "${licence}" "SIL Open Font License" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the installed font licence is not the SIL Open Font License")
endif()
