// Entry for GUI test executables: a QApplication on Qt's offscreen platform (scaled when the
// executable is built for a high-density screen), then GoogleTest.
#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>

#include "sanitizer_defaults.h"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
#ifdef ZTARN_TEST_SCALE_FACTOR
  // A high-density screen: Qt scales every window by this device pixel ratio.
  setenv("QT_SCALE_FACTOR", ZTARN_TEST_SCALE_FACTOR, 1);
#endif
#ifdef ZTARN_TEST_SCREENS
  // Screens of their own (sizes, pixel ratios) for the offscreen platform.
  setenv("QT_QPA_PLATFORM", "offscreen:configfile=" ZTARN_TEST_SCREENS, 1);
#endif
  testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
