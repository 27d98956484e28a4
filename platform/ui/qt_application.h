#pragma once
// The Qt application the program runs on. An exception of the class library that escapes the
// handling of one event is shown by the application's standard exception display, and the loop
// goes on with the next event. The system's font configuration is loaded on a second thread
// while Qt connects to the display, so the first text drawn does not wait for it.

#include "platform/ui/font_config_warm_up.h"

#include <QApplication>

class TQtApplication : private TFontConfigWarmUp, public QApplication {
public:
    TQtApplication(int& argc, char** argv) : QApplication(argc, argv) { TFontConfigWarmUp::Finish(); }
    bool notify(QObject* receiver, QEvent* event) override;
};
