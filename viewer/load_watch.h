#pragma once
// Keeping the window alive while a scene loads on the user-interface thread. The 3D library
// has one object registry per process and is not made for threads, so the load is not moved
// to another thread: instead, while a TLoadWatch lives, the loader calls it every few
// thousand tokens; each call lets the queued events run (painting, Esc, the window's close)
// and, once the load has taken longer than a moment, shows how far it got. Cancel makes the
// load stop at its next call; nothing of it is then kept.

#include "platform/rm/interface/load_report.h"

#include <QElapsedTimer>
#include <QPointer>
#include <functional>

class QProgressBar;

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

private:
    static bool Progress(std::size_t done, std::size_t total, void* arg);
    bool Step(std::size_t done, std::size_t total);

    QPointer<QProgressBar> FBar;
    int FDelayMs;
    std::function<void()> FOnShown;
    QElapsedTimer FClock;
    bool FCancelled = false;
    bool FShown = false;
};
