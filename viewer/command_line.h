#pragma once
// The viewer's command line: the window with a file to open, or a picture of a file written
// without a window or display (--render for scripts, --thumbnail for file managers), and
// --help and --version.

#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

enum class TViewerMode { Window, Render, Thumbnail, Help, Version };

struct TViewerCommand {
    TViewerMode Mode = TViewerMode::Window;
    QString Input; // the scene file
    QString Output; // the PNG file to write
    QSize Size { 640, 480 };
    int View = 8; // the camera direction, as the window's keys 1..8
    std::optional<double> Time; // seconds into the scene's motion
};

// Exit statuses of the command-line paths.
constexpr int kExitFailed = 1; // the scene could not be read or the picture not written
constexpr int kExitUsage = 2; // wrong arguments

// Reads the arguments (without the program's name). Arguments that name none of the picture
// options leave the window's path as it was (Qt's own options and the file to open): Window.
// Wrong arguments give nothing and say why in error.
std::optional<TViewerCommand> ParseViewerCommand(const QStringList& arguments, QString* error);

// The text of --help.
QString ViewerUsage();

// What main runs first: the command line's own paths to their exit status, or nothing when the
// window is to be shown. Writes nothing to the display, needs none, and makes no Qt
// application object.
std::optional<int> RunViewerCommandLine(int argc, char** argv);
