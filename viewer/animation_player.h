#pragma once
// Plays the animation sets of the scene the viewer shows. A scene opens still, in its rest
// pose; Play starts the clock of the chosen set, which loops over its length. While it plays
// a single-shot timer poses the scene once per display refresh: each pose reads the clock, so
// a slow frame skips time instead of slowing it, and no frame waits in a queue. Paused (or
// without animation) nothing runs.

#include "platform/rm/interface/animation.h"
#include "platform/rm/interface/ref_ptr.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <vector>

class TAnimationPlayer : public QObject {
    Q_OBJECT
public:
    explicit TAnimationPlayer(QObject* Parent = nullptr);

    // The scene's sets, stopped at rest; null: none.
    void Attach(IDirect3DRMFrame* Scene);
    bool HasAnimation() const { return !FSets.empty(); }
    bool Playing() const { return FPlaying; }
    // Space: play from the time shown, or pause there.
    void TogglePlay();
    // A / Shift+A: the next or previous set, shown from its start (still playing when it was).
    void StepSet(int Step);
    // Poses the scene at Seconds of the chosen set (for tests and tools).
    void ShowTime(double Seconds);
    double Time() const { return FTime; }
    // "Set Walk (1/2) 1.25 / 7.33 s, playing"; "" without animation.
    QString StatusText() const;
    // Puts the scene at rest for a moment (saving) and back to the pose shown.
    void AtRest(const std::function<void()>& Body);

    // Called after every change of the pose: the form redraws and updates its status bar.
    std::function<void()> OnPosed;
    // Milliseconds between poses while playing (the display's refresh period).
    int PeriodMs = 16;

private:
    void Tick();
    void Pose();
    double Length() const { return FSets.empty() ? 0 : FSets[FSet].seconds; }

    rm::RefPtr<IDirect3DRMFrame> FScene;
    std::vector<rm::AnimationSetInfo> FSets;
    std::size_t FSet = 0;
    bool FPlaying = false;
    bool FPosed = false;  // the scene shows a pose of a set (not the rest pose)
    double FTime = 0;       // seconds into the set, shown
    double FStartTime = 0;  // FTime when the clock was started
    QElapsedTimer FClock;
    QTimer FTimer;
};

