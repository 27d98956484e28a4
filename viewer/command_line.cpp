/*
 * Turns the arguments into a TViewerCommand and runs the windowless picture modes.
 * RunViewerCommandLine first lets AnswerInfoOption answer its options, then decodes argv from the
 * locale and parses; wrong arguments print the reason and the usage and give kExitUsage. Arguments
 * are read as a picture command only once one of kPictureOptions appears before "--", so Qt's own
 * options and the file to open reach the window untouched. RunPicture opens, optionally poses,
 * renders and writes the PNG, turning each failure into a message on standard error and
 * kExitFailed.
 */
#include "viewer/command_line.h"

#include "platform/sys/file_replace.h"
#include "platform/sys/program_options.h"
#include "viewer/open_failure.h"
#include "viewer/picture_file.h"
#include "viewer/scene_picture.h"
#include "viewer/thumbnail_limits.h"
#include "viewer/viewer_look.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>
#include <cstdio>
#include <new>

namespace {

// The only options the parser accepts; any other option is an error once one of these is present.
const QStringList kPictureOptions { QStringLiteral("--render"), QStringLiteral("--thumbnail"),
    QStringLiteral("--size"), QStringLiteral("--view"), QStringLiteral("--time") };

// The option's name of an argument "--name" or "--name=value".
QString OptionName(const QString& argument) { return argument.section(QLatin1Char('='), 0, 0); }

// Matches on the part before '=', so "--size=64" counts; a "--render" after "--" is a file name
// and does not switch modes.
bool NamesPictureOption(const QStringList& arguments)
{
    for (const QString& argument : arguments) {
        if (argument == QLatin1String("--")) return false;
        if (kPictureOptions.contains(OptionName(argument))) return true;
    }
    return false;
}

// "WxH" or one number for a square, each side 1..kMaxPictureSide.
std::optional<QSize> ParseSize(const QString& text)
{
    // At most five digits per side, so toInt cannot overflow: "64" gives 64x64, "800X600" 800x600,
    // "64x" and "-5" fail.
    static const QRegularExpression pattern(QStringLiteral("^([0-9]{1,5})(?:[xX]([0-9]{1,5}))?$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch()) return std::nullopt;
    const int width = match.captured(1).toInt();
    const int height = match.captured(2).isEmpty() ? width : match.captured(2).toInt();
    // Zero sides and sides beyond kMaxPictureSide are refused, e.g. "0x5".
    if (width < 1 || height < 1 || width > kMaxPictureSide || height > kMaxPictureSide) return std::nullopt;
    return QSize(width, height);
}

void Print(std::FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    // Written as raw bytes in the locale's encoding, not as a printf format, so a '%' in a file
    // name is printed literally.
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
}

void Complain(const QString& text) { Print(stderr, QStringLiteral("ztarn-view: %1\n").arg(text)); }

int RunPicture(const TViewerCommand& command)
{
    // A picture beyond the file-size limit fails with its reason instead of ending the process.
    IgnoreFileSizeLimitSignal();
    const bool thumbnail = command.Mode == TViewerMode::Thumbnail;
    // The limits are set before anything is opened, so loading counts against them as well as
    // drawing; failing to set them writes nothing.
    if (thumbnail && !ApplyThumbnailLimits(DefaultThumbnailLimits())) {
        Complain(QStringLiteral("the thumbnail's limits cannot be set"));
        return kExitFailed;
    }
    // Allocations refused under the limits surface as bad_alloc from opening or drawing and end
    // with a message instead of terminating.
    try {
        TScenePicture picture(command.Size);
        TSceneFileError error;
        if (!picture.Open(command.Input, command.View, &error)) {
            Complain(OpenFailureText(QFileInfo(command.Input).fileName(), error.Reason));
            return kExitFailed;
        }
        // Only a warning: a still scene is still drawn at rest.
        if (command.Time && !picture.PoseAt(*command.Time))
            Complain(QStringLiteral("--time has no effect: the scene has no animation"));
        // Thumbnails get a transparent background; --render uses the window's background.
        const QImage image = thumbnail ? picture.RenderTransparent() : picture.Render(ViewerBackground());
        // The default reason covers a null image; WritePictureFile may replace it with its own.
        QString reason = QStringLiteral("the picture could not be drawn");
        if (image.isNull() || !WritePictureFile(image, command.Output, &reason)) {
            Complain(QStringLiteral("%1 cannot be written:\n%2").arg(QFileInfo(command.Output).fileName(), reason));
            return kExitFailed;
        }
    } catch (const std::bad_alloc&) {
        Complain(QStringLiteral("out of memory (the picture's memory limit)"));
        return kExitFailed;
    }
    return 0;
}

} // namespace

QString ViewerUsage()
{
    return QStringLiteral(
        "Usage: ztarn-view [FILE.x]\n"
        "  or:  ztarn-view --render OUT.png [--size WxH] [--view 1-8] [--time SECONDS] FILE.x\n"
        "  or:  ztarn-view --thumbnail SIZE FILE.x OUT.png\n"
        "Shows an X-format 3D scene in a window, or writes a PNG picture of it without a window\n"
        "or display.\n"
        "\n"
        "  --render OUT.png  write a picture of the scene as the window shows it on opening\n"
        "  --size WxH        the picture's size in pixels (one number: a square; default 640x480)\n"
        "  --view N          look from direction N, as the window's keys 1 to 8 (default 8, the front)\n"
        "  --time SECONDS    pose an animated scene at that time of its first animation set\n"
        "  --thumbnail SIZE FILE.x OUT.png\n"
        "                    a SIZE x SIZE picture on a transparent background, for file managers;\n"
        "                    gives up, writing nothing, after 5 seconds or past 2 GiB of memory\n"
        "  --help            show this help and exit\n"
        "  --version         show the version and exit\n"
        "\n"
        "Exit status: 0 written, 1 the file could not be read or the picture not written,\n"
        "2 wrong arguments, 3 the thumbnail's time limit passed.\n");
}

std::optional<TViewerCommand> ParseViewerCommand(const QStringList& arguments, QString* error)
{
    TViewerCommand command;
    // Nothing names a picture option: the default Window command, whatever else the arguments
    // hold.
    if (!NamesPictureOption(arguments)) return command;
    QStringList operands;
    bool sizeGiven = false, viewGiven = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--")) {
            operands += arguments.mid(i + 1);
            break;
        }
        // A lone "-" is an operand, not an option.
        if (!argument.startsWith(QLatin1Char('-')) || argument == QLatin1String("-")) {
            operands += argument;
            continue;
        }
        const QString name = OptionName(argument);
        if (!kPictureOptions.contains(name)) {
            *error = QStringLiteral("unknown option %1").arg(name);
            return std::nullopt;
        }
        // --thumbnail takes its three values as separate arguments, so "--thumbnail=128" is
        // refused.
        if (name == QLatin1String("--thumbnail") && argument.contains(QLatin1Char('='))) {
            *error = QStringLiteral("--thumbnail takes SIZE FILE.x OUT.png");
            return std::nullopt;
        }
        // After the first --render or --thumbnail Mode is no longer Window, so "--render a.png
        // --thumbnail 64 b.x c.png" or a second --render fails here.
        if (command.Mode != TViewerMode::Window
            && (name == QLatin1String("--render") || name == QLatin1String("--thumbnail"))) {
            *error = QStringLiteral("--render and --thumbnail are given once, and not together");
            return std::nullopt;
        }
        // The option's value: after '=' or the next argument.
        QString value;
        // section(..., 1) keeps the rest after the first '=', so "--render=a=b.png" writes
        // "a=b.png"; a value taken from the next argument may itself start with '-'.
        if (argument.contains(QLatin1Char('=')))
            value = argument.section(QLatin1Char('='), 1);
        else if (i + 1 < arguments.size())
            value = arguments[++i];
        else {
            *error = QStringLiteral("%1 needs a value").arg(name);
            return std::nullopt;
        }
        if (name == QLatin1String("--render")) {
            command.Mode = TViewerMode::Render;
            command.Output = value;
        } else if (name == QLatin1String("--thumbnail")) {
            command.Mode = TViewerMode::Thumbnail;
            const std::optional<QSize> side = ParseSize(value);
            // i now points at SIZE; FILE.x and OUT.png need i + 1 and i + 2, e.g. "--thumbnail 128
            // a.x b.png" passes with i = 1 and four arguments. "64x32" is refused as not square.
            if (!side || side->width() != side->height() || i + 2 >= arguments.size()) {
                *error = QStringLiteral("--thumbnail takes SIZE FILE.x OUT.png");
                return std::nullopt;
            }
            command.Size = *side;
            // Taken verbatim, even when they start with '-'.
            command.Input = arguments[++i];
            command.Output = arguments[++i];
        } else if (name == QLatin1String("--size")) {
            const std::optional<QSize> size = ParseSize(value);
            if (!size) {
                *error = QStringLiteral("--size takes WxH, each side 1 to %1").arg(kMaxPictureSide);
                return std::nullopt;
            }
            command.Size = *size;
            sizeGiven = true;
        } else if (name == QLatin1String("--view")) {
            bool ok = false;
            command.View = value.toInt(&ok);
            if (!ok || command.View < 1 || command.View > 8) {
                *error = QStringLiteral("--view takes a direction from 1 to 8");
                return std::nullopt;
            }
            viewGiven = true;
        } else {
            bool ok = false;
            const double time = value.toDouble(&ok);
            if (!ok || !std::isfinite(time) || time < 0) {
                *error = QStringLiteral("--time takes a number of seconds, 0 or more");
                return std::nullopt;
            }
            command.Time = time;
        }
    }
    // Extra operands and --size, --view or --time all conflict with --thumbnail's own SIZE.
    if (command.Mode == TViewerMode::Thumbnail) {
        if (!operands.isEmpty() || sizeGiven || viewGiven || command.Time) {
            *error = QStringLiteral("--thumbnail takes SIZE FILE.x OUT.png and nothing else");
            return std::nullopt;
        }
    } else if (command.Mode != TViewerMode::Render) {
        *error = QStringLiteral("--size, --view and --time go with --render");
        return std::nullopt;
    } else if (operands.size() != 1) {
        *error = operands.isEmpty() ? QStringLiteral("--render needs the scene file")
                                    : QStringLiteral("--render takes one scene file");
        return std::nullopt;
    } else {
        command.Input = operands.first();
    }
    // Catches empty values such as "--render=" or an empty operand.
    if (command.Output.isEmpty() || command.Input.isEmpty()) {
        *error = QStringLiteral("the scene file and the picture file must be named");
        return std::nullopt;
    }
    return command;
}

std::optional<int> RunViewerCommandLine(int argc, char** argv)
{
    // When AnswerInfoOption gives a status it is returned as is and the remaining arguments are
    // not read.
    if (const std::optional<int> status
        = AnswerInfoOption(argc, argv, "ztarn-view", ViewerUsage().toLocal8Bit().toStdString()))
        return status;
    QStringList arguments;
    // argv[0], the program's name, is skipped, as ParseViewerCommand expects.
    for (int i = 1; i < argc; ++i) arguments += QString::fromLocal8Bit(argv[i]);
    QString error;
    const std::optional<TViewerCommand> command = ParseViewerCommand(arguments, &error);
    if (!command) {
        Complain(error);
        Print(stderr, ViewerUsage());
        return kExitUsage;
    }
    // Nothing returned means main goes on to show the window with the same argv.
    if (command->Mode == TViewerMode::Window) return std::nullopt;
    return RunPicture(*command);
}
