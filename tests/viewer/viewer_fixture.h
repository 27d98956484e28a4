#pragma once
// A viewer form shown offscreen with scripted message boxes, and scene files written into a
// temporary folder of the test's own.

#include "platform/ui/message_box.h"
#include "viewer/viewer_form.h"

#include <QByteArray>
#include <QPoint>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// Two triangles of one mesh "Plate" in frame "Body": face 0 (corners 0, 1, 2) red, below the
// diagonal from (-1, -1) to (1, 1); face 1 (corners 0, 2, 3) blue, above it. In the plane z = 0.
extern const char* const kPlateScene;

// The control's logical pixel where a point of the scene is drawn.
QPoint WhereDrawn(TViewerForm& form, D3DVECTOR point);

class ViewerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes text to name in the test's folder; returns the file's path.
    QString Write(const QString& name, const QByteArray& text);
    // The shared folder of real scene files, or "" (the test is then skipped by the caller).
    static QString SharedScenes();
    // Sends a key press and release to the form.
    void Press(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // The text the status bar shows.
    QString Status() const;

    TMessageBoxScript Boxes;
    QTemporaryDir Dir;
    std::unique_ptr<TViewerForm> Form;
};
