cmake_minimum_required(VERSION 3.25)
# Installs the build in BUILD_DIR under PREFIX and checks that what a desktop needs is there.
include(${CMAKE_CURRENT_LIST_DIR}/../support/install_and_check.cmake)
install_and_check("${BUILD_DIR}" "${PREFIX}"
  FILES bin/ztarn share/applications/ztarn.desktop share/icons/hicolor/scalable/apps/ztarn.svg
  ENTRY share/applications/ztarn.desktop
  LINES [[Exec=ztarn]] [[Icon=ztarn]] [[Categories=Game\;LogicGame\;]])
