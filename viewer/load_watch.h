#pragma once
// Keeping the window alive while a scene loads on the user-interface thread. The 3D library
// has one object registry per process and is not made for threads, so the load is not moved
// to another thread: instead, while a TLoadWatch lives, the loader calls it every few
// thousand tokens, and the viewer at each step of its own (the phases below); the calls let
// the queued events run (painting, Esc, the window's close; at most every 15 ms, and at each
// phase's start) and, once the load has taken
// longer than a moment, shows how far it got. Cancel makes the load stop at its next call;
// nothing of it is then kept.

#include "platform/rm/interface/load_report.h"

#include <QElapsedTimer>
#include <QPointer>
#include <functional>

class QProgressBar;

// The steps of opening a scene, in order; each fills its share of the progress bar, in
// proportion to the time it takes on a large file.
enum class TLoadPhase {
    Parse, // the library reads the text and builds frames and meshes
    Records, // the scene reader's passes for its custom records
    Measure, // counting the scene and measuring its box
    FirstDraw, // the camera framed and the first picture drawn
};

class TLoadWatch {
public:
    // bar (may be null) shows the progress once delayMs have passed; onShown runs then once.
    TLoadWatch(QProgressBar* bar, int delayMs, std::function<void()> onShown);
    ~TLoadWatch();
    TLoadWatch(const TLoadWatch&) = delete;
    TLoadWatch& operator=(const TLoadWatch&) = delete;

    void Cancel() { FCancelled = true; }
    bool Cancelled() const { return FCancelled; }
    // Whether the progress was shown (the load took longer than the delay).
    bool Shown() const { return FShown; }

    // Starts a phase: the bar stands at its start, the events run, then OnPhase is told (what
    // it queues runs during the phase). False once the load is cancelled. The loader's reports then move the bar through the phase's share.
    bool BeginPhase(TLoadPhase phase);
    // The last phase is done: the bar stands at its end, the events run; false once cancelled.
    bool Finish();
    // Told at the start of each phase (tests cancel in a chosen one).
    std::function<void(TLoadPhase)> OnPhase;

private:
    static bool Progress(std::size_t done, std::size_t total, void* arg);
    bool Step(std::size_t done, std::size_t total);

    QPointer<QProgressBar> FBar;
    int FDelayMs;
    std::function<void()> FOnShown;
    QElapsedTimer FClock;
    TLoadPhase FPhase = TLoadPhase::Parse;
    qint64 FEventsAt = -1000000; // when the queued events last ran, on FClock
    bool FCancelled = false;
    bool FShown = false;
};
