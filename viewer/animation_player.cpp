/*
 * Keeps one scene's animation state between the form and the 3D library. Attach resets everything
 * to the first set at rest; TogglePlay, StepSet and ShowTime change the set, time or clock and
 * then pose, while Tick reschedules itself only while FPlaying holds. FTime is always FStartTime
 * plus the clock's run since it was last restarted, so each entry point that sets FTime restarts
 * FClock too. AtRest lends the scene to a body in its rest pose and puts the shown pose back
 * afterwards.
 */
#include "viewer/animation_player.h"

#include <algorithm>
#include <cmath>

TAnimationPlayer::TAnimationPlayer(QObject* Parent)
    : QObject(Parent)
{
    // Single-shot, so each Tick schedules the next one itself and a late tick never leaves a
    // backlog of timeouts.
    FTimer.setSingleShot(true);
    FTimer.setTimerType(Qt::PreciseTimer);
    connect(&FTimer, &QTimer::timeout, this, &TAnimationPlayer::Tick);
}

void TAnimationPlayer::Attach(IDirect3DRMFrame* Scene)
{
    // Stopped first so a pending timeout cannot pose the newly attached scene before the state
    // below is reset.
    FTimer.stop();
    FScene = rm::RefPtr<IDirect3DRMFrame>(Scene);
    FSets = rm::AnimationSetsOf(Scene);
    FSet = 0;
    FPlaying = FPosed = false;
    FTime = 0;
}

void TAnimationPlayer::TogglePlay()
{
    if (!HasAnimation()) return;
    FPlaying = !FPlaying;
    if (FPlaying) {
        // Playing resumes from the time shown, and the immediate Tick poses at once instead of one
        // period later.
        FStartTime = FTime;
        FClock.start();
        Tick();
    } else {
        FTimer.stop();
        // No pose changes on pause, but the status text turns to "paused", so listeners are still
        // told.
        if (OnPosed) OnPosed();
    }
}

void TAnimationPlayer::StepSet(int Step)
{
    if (!HasAnimation()) return;
    const auto count = static_cast<int>(FSets.size());
    // Wraps in both directions: with 3 sets, FSet 0 and Step -1 give (-1 % 3 + 3) % 3 = 2.
    FSet = static_cast<std::size_t>(((static_cast<int>(FSet) + Step) % count + count) % count);
    rm::RestPose(FScene.get());  // frames the new set leaves alone go back to rest
    FTime = FStartTime = 0;
    FClock.start();
    Pose();
}

void TAnimationPlayer::ShowTime(double Seconds)
{
    if (!HasAnimation()) return;
    // FStartTime moves with FTime and the clock restarts, so if playing, the next Tick continues
    // from Seconds.
    FTime = FStartTime = Seconds;
    FClock.start();
    Pose();
}

void TAnimationPlayer::Tick()
{
    if (!FPlaying) return;
    FTime = FStartTime + static_cast<double>(FClock.nsecsElapsed()) / 1e9;
    const double length = Length();
    // Loops over the set: start 7.0 s, 0.5 s elapsed and length 7.33 give 0.17 s; a set of no
    // length stays at 0.
    FTime = length > 0 ? std::fmod(FTime, length) : 0;
    const qint64 began = FClock.elapsed();
    Pose();
    // The next pose one display period after this one began: the time this one took is not
    // waited again, and a pose that took longer than a period is followed at once.
    const qint64 spent = FClock.elapsed() - began;
    // With PeriodMs 16, a pose taking 5 ms waits 11 ms; one taking 20 ms waits 0.
    FTimer.start(static_cast<int>(std::max<qint64>(0, PeriodMs - spent)));
}

void TAnimationPlayer::Pose()
{
    if (!FScene) return;
    rm::PoseAnimationSet(FScene.get(), FSet, FTime);
    // Marks that AtRest must restore a pose after its body.
    FPosed = true;
    if (OnPosed) OnPosed();
}

QString TAnimationPlayer::StatusText() const
{
    if (!HasAnimation()) return {};
    const QString name = FSets[FSet].name.empty() ? QStringLiteral("(unnamed)") : QString::fromStdString(FSets[FSet].name);
    // FSet is shown counting from 1, e.g. "Set (unnamed) (1/2) 0.00 / 7.33 s, paused (Space
    // plays)".
    return QStringLiteral("Set %1 (%2/%3) %4 / %5 s, %6")
        .arg(name)
        .arg(FSet + 1)
        .arg(FSets.size())
        .arg(FTime, 0, 'f', 2)
        .arg(Length(), 0, 'f', 2)
        .arg(FPlaying ? QStringLiteral("playing") : QStringLiteral("paused (Space plays)"));
}

void TAnimationPlayer::AtRest(const std::function<void()>& Body)
{
    if (FScene) rm::RestPose(FScene.get());
    Body();
    // A scene never posed stays at rest, as it was before the body.
    if (FPosed) rm::PoseAnimationSet(FScene.get(), FSet, FTime);
}

