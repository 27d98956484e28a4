/*
 * These tests cover how the options dialog keeps and writes its settings. They check that Cancel
 * restores what was there at opening or at the last Save, and that Ok and closing the window keep
 * changes. They check that Save merges every key into the INI file, reading and replacing it once,
 * and that a failed write is reported and leaves the old file unchanged. ShowModalWith drives the
 * blocking modal dialog from inside its own event loop. FileSizeLimit makes writes fail, and
 * FileEvents counts reads and replacements of the INI file through inotify.
 */
#include "setup_fixture.h"

#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <sys/inotify.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

namespace {

QByteArray ReadAll(const QString& fileName)
{
    QFile file(fileName);
    // On failure it returns a marker text rather than an empty array, so a comparison with
    // expected contents fails visibly instead of matching an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void WriteAll(const QString& fileName, const QByteArray& text)
{
    QFile file(fileName);
    // A fatal assertion here only leaves this helper; the calling test goes on, with the failure
    // recorded.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// While alive, files of this process cannot grow beyond `bytes` (also for root, unlike
// permissions), so that writing a file fails.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        // The old limit is saved first so the destructor can put it back; only the soft limit is
        // lowered below, which needs no privilege.
        getrlimit(RLIMIT_FSIZE, &FOld);
        // Exceeding RLIMIT_FSIZE sends SIGXFSZ, whose default action ends the process; ignoring it
        // makes the write call fail instead.
        FOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = FOld;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        // The limit is restored before the handler, so no later write can raise the signal while
        // it is still the default.
        setrlimit(RLIMIT_FSIZE, &FOld);
        std::signal(SIGXFSZ, FOldHandler);
    }

private:
    rlimit FOld{};
    void (*FOldHandler)(int) = nullptr;
};

// Counts what happens to one file of a folder while alive: how often it is read (closed after
// reading alone) and how often a file is put in its place (renamed to its name).
class FileEvents {
public:
    // Only the base name is kept because inotify reports names relative to the watched folder. The
    // folder is watched, not the file, so a file renamed into place is still seen.
    explicit FileEvents(const QString& fileName)
        : FName(QFileInfo(fileName).fileName().toStdString()), FFd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        // IN_CLOSE_NOWRITE marks a close after an open without writing, counted as a read;
        // IN_MOVED_TO marks a rename onto the name, counted as a replacement.
        inotify_add_watch(FFd, QFileInfo(fileName).absolutePath().toLocal8Bit().constData(),
                          IN_CLOSE_NOWRITE | IN_MOVED_TO);
    }
    ~FileEvents() { close(FFd); }

    void Collect()
    {
        // The alignment lets each event be read in place through the cast below.
        alignas(inotify_event) char buffer[4096];
        // The descriptor is non-blocking, so read fails once the queue is empty and the loop ends;
        // events must be collected before the destructor closes it.
        for (ssize_t n; (n = read(FFd, buffer, sizeof buffer)) > 0;) {
            for (char* at = buffer; at < buffer + n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                // Events with len 0 concern the folder itself and carry no name; the name is
                // NUL-padded, so comparing it with a std::string stops at the first NUL.
                if (event->len > 0 && FName == event->name) {
                    if (event->mask & IN_CLOSE_NOWRITE) ++Reads;
                    if (event->mask & IN_MOVED_TO) ++Replaces;
                }
                // Each record is the fixed header followed by len name bytes, padding included.
                at += sizeof(inotify_event) + event->len;
            }
        }
    }

    int Reads = 0;
    int Replaces = 0;

private:
    std::string FName;
    int FFd;
};

// Runs the dialog modally; `steps` run once it is active, and must close it.
void ShowModalWith(TSetupForm& form, const std::function<void()>& steps)
{
    // ShowModal blocks in its own event loop, so the steps are queued with a zero timer that fires
    // inside that loop. The reference capture stays valid because ShowModal returns only after the
    // steps closed the dialog.
    QTimer::singleShot(0, &form, [&] {
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
        steps();
    });
    form.ShowModal();
}

// The second run shows that Save records a new point to return to. Its Cancel undoes only the
// change made after Save, so the shades stay at 64, not 32.
TEST_F(SetupFormTest, CancelRestoresTheMomentOfOpeningOrOfTheLastSave)
{
    Left->IRMVport->SetProjection(D3DRMPROJECT_ORTHOGRAPHIC);
    ShowModalWith(*Form, [&] {
        Form->udShades->Press(TUDBtnType::btNext);
        Form->PageControl->SetActivePage(Form->tsRMViewports);
        Form->rbPerspective->click();
        QTest::keyClick(Form->edBack, Qt::Key_Escape);  // Esc is Cancel
    });
    // 32 is the shade count at opening; one press of next doubles it, as the 64 after Save shows.
    EXPECT_EQ(Device()->GetShades(), 32u);
    EXPECT_EQ(Left->IRMVport->GetProjection(), D3DRMPROJECT_ORTHOGRAPHIC);

    ShowModalWith(*Form, [&] {
        Form->udShades->Press(TUDBtnType::btNext);
        Form->btnSave->click();
        EXPECT_FALSE(Form->btnSave->isEnabled());
        EXPECT_TRUE(Form->btnOk->isEnabled());
        Form->udShades->Press(TUDBtnType::btNext);
        EXPECT_TRUE(Form->btnSave->isEnabled());
        Form->btnCancel->click();
    });
    EXPECT_EQ(Device()->GetShades(), 64u);
    EXPECT_FALSE(Form->isVisible());
}

// Each press of next doubles the shades: Ok keeps 64, then closing the window keeps 128.
TEST_F(SetupFormTest, OkAndTheCloseButtonKeepTheChanges)
{
    ShowModalWith(*Form, [&] {
        Form->udShades->Press(TUDBtnType::btNext);
        Form->btnOk->click();
    });
    EXPECT_EQ(Device()->GetShades(), 64u);
    ShowModalWith(*Form, [&] {
        Form->udShades->Press(TUDBtnType::btNext);
        Form->close();
    });
    EXPECT_EQ(Device()->GetShades(), 128u);
}

// A bad number raises an error box. Calling FormActivate again imitates the dialog regaining focus
// after the box is gone. That activation must keep the page, the enabled Ok and the state that
// Cancel returns to.
TEST_F(SetupFormTest, ActivationAfterAnErrorBoxKeepsTheCancelRecord)
{
    Left->IRMVport->SetProjection(D3DRMPROJECT_ORTHOGRAPHIC);
    Open();
    Form->PageControl->SetActivePage(Form->tsRMViewports);
    Form->rbPerspective->click();
    TypeAndEnter(Form->edBack, "1,5");
    Form->FormActivate(Form.get());  // the dialog is active again once the box is gone
    EXPECT_EQ(Form->PageControl->ActivePage(), Form->tsRMViewports);
    EXPECT_TRUE(Form->btnOk->isEnabled());
    Form->btnCancel->click();
    EXPECT_EQ(Left->IRMVport->GetProjection(), D3DRMPROJECT_ORTHOGRAPHIC);
}

// The expected file shows the merge. The other section is kept, and the existing render state is
// kept with the new one appended. Quality 0x89 is written as 137, and Front 0.1f is written as the
// float's exact value to 15 digits. The right viewport, named "A", gets no section.
TEST_F(SetupFormTest, SaveWritesEveryKeyIntoTheExistingFile)
{
    Device()->SetQuality(0x89);
    Device()->SetDither(FALSE);
    Device()->SetTextureQuality(D3DRMTEXTURE_NEAREST);
    IDirect3DRMViewport* vp = Left->IRMVport;
    vp->SetProjection(D3DRMPROJECT_ORTHOGRAPHIC);
    vp->SetUniformScaling(TRUE);
    vp->SetBack(100);
    vp->SetFront(0.1f);
    vp->SetField(6);
    vp->SetPlane(-6, 6, -4.5f, 4.5f);
    Right->IRMVport->SetName("A");  // too short for a section
    WriteAll(Form->IniFileName(), "[Other]\nKeep=1\n[RenderStates]\nD3DRENDERSTATE_CULLMODE=2\n");
    Open();
    Form->lbRS->AddItem("D3DRENDERSTATE_ZENABLE=0");
    // The handler is called directly, so Save need not be enabled.
    Form->btnSaveClick(Form->btnSave);
    EXPECT_TRUE(Boxes.Shown().empty());
    EXPECT_EQ(ReadAll(Form->IniFileName()),
              "[Other]\nKeep=1\n"
              "[RenderStates]\nD3DRENDERSTATE_CULLMODE=2\nD3DRENDERSTATE_ZENABLE=0\n"
              "[D3DRMDevice]\nDither=0\nShades=32\nQuality=137\nTexQuality=0\n"
              "[LefPort]\nProjection=1\nUniform=1\nFront=0.100000001490116\nBack=100\nField=6\n"
              "Left=-6\nRight=6\nBottom=-4.5\nTop=4.5\n");
}

// The old contents surviving intact shows the failed save neither truncated nor partly overwrote
// the file. Save stays enabled because nothing was saved.
TEST_F(SetupFormTest, UnwritableIniFileIsReportedAndLeftWhole)
{
    const QByteArray old = "[D3DRMDevice]\nShades=8\n";
    WriteAll(Form->IniFileName(), old);
    Open();
    Form->udShades->Press(TUDBtnType::btNext);
    {
        // With the limit at the old file's size, any longer new content cannot be written. The
        // inner scope lifts the limit before the assertions read the file.
        const FileSizeLimit limit(static_cast<rlim_t>(old.size()));
        Form->btnSave->click();
    }
    ASSERT_EQ(Boxes.Shown().size(), 1u);
    EXPECT_EQ(Boxes.Shown()[0].Text, "Unable to write to " + Form->IniFileName());
    EXPECT_EQ(ReadAll(Form->IniFileName()), old);
    EXPECT_TRUE(Form->btnSave->isEnabled());
}

// One read and one rename onto the name for the whole save means all keys go into a single new
// file that replaces the old one.
TEST_F(SetupFormTest, SaveReadsAndReplacesTheFileOnceForAllItsKeys)
{
    WriteAll(Form->IniFileName(), "[Other]\nKeep=1\n");
    Open();
    Form->lbRS->AddItem("D3DRENDERSTATE_ZENABLE=0");
    // The watch starts after Open so any reading done at opening is not counted.
    FileEvents events(Form->IniFileName());
    Form->btnSaveClick(Form->btnSave);
    events.Collect();
    EXPECT_TRUE(Boxes.Shown().empty());
    EXPECT_EQ(events.Reads, 1);
    EXPECT_EQ(events.Replaces, 1);
    EXPECT_TRUE(ReadAll(Form->IniFileName()).endsWith("[RenderStates]\nD3DRENDERSTATE_ZENABLE=0\n"));
}

TEST_F(SetupFormTest, AViewportNameThatCannotBeASectionGetsNoneAndTheRestIsWritten)
{
    Open();
    Form->lbRS->AddItem("D3DRENDERSTATE_ZENABLE=0");
    const auto saveWithLeftNamed = [&](const char* name) {
        Left->IRMVport->SetName(name);
        // The file is removed each time so each result holds only this save.
        QFile::remove(Form->IniFileName());
        Form->btnSaveClick(Form->btnSave);
        return ReadAll(Form->IniFileName());
    };
    const QByteArray withoutLeft = saveWithLeftNamed("L");  // too short for a section
    EXPECT_TRUE(withoutLeft.contains("[RighPort]\nProjection=") && withoutLeft.contains("[RenderStates]\n"));
    // A closing bracket, a line feed, a carriage return or only spaces each give the same file as
    // the too-short name: no section for the left viewport, and everything else written.
    for (const char* name : {"Lef]Port", "Lef\nPort", "Lef\rPort", "   "})
        EXPECT_EQ(saveWithLeftNamed(name), withoutLeft) << name;
    EXPECT_TRUE(Boxes.Shown().empty());
    Left->IRMVport->SetName("LefPort");
}

// A name longer than the name buffer was once listed as an empty item, and its settings were
// saved under the section of the viewport whose name was asked before.
TEST_F(SetupFormTest, AViewportNamedLongerThan255CharactersKeepsItsOwnNameCut)
{
    Right->IRMVport->SetName(std::string(300, 'v').c_str());
    Right->IRMVport->SetField(7);
    WriteAll(Form->IniFileName(), "");
    Open();
    // The 300-character name is listed cut to 255 characters, not as an empty item.
    EXPECT_EQ(Form->lbVports->Items(), (QStringList{"LefPort", QString(255, 'v')}));
    Form->btnSaveClick(Form->btnSave);
    const QByteArray ini = ReadAll(Form->IniFileName());
    // Each section appears once and Field=7 appears once, so the right viewport's settings sit
    // only under its own cut name.
    EXPECT_EQ(ini.count("[LefPort]\n"), 1);
    EXPECT_EQ(ini.count("[" + QByteArray(255, 'v') + "]\n"), 1);
    EXPECT_EQ(ini.count("Field=7\n"), 1);
}

}  // namespace
