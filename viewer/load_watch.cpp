#include "viewer/load_watch.h"

#include <QCoreApplication>
#include <QProgressBar>

#include <algorithm>

namespace {

// Where each phase starts on the bar, in thousandths; the next phase's start is its end.
// Measured on a generated sphere of 10^6 triangles (79 MB of text): the text takes most.
constexpr int kPhaseStart[] = { 0, 760, 820, 850, 1000 };

// The least time between two runs of the queued events, in milliseconds.
constexpr qint64 kEventsEveryMs = 15;

} // namespace

TLoadWatch::TLoadWatch(QProgressBar* bar, int delayMs, std::function<void()> onShown)
    : FBar(bar)
    , FDelayMs(delayMs)
    , FOnShown(std::move(onShown))
{
    FClock.start();
    rm::SetLoadProgressCallback(&TLoadWatch::Progress, this);
}

TLoadWatch::~TLoadWatch()
{
    rm::SetLoadProgressCallback(nullptr, nullptr);
    if (FBar) FBar->hide();
}

bool TLoadWatch::BeginPhase(TLoadPhase phase)
{
    FPhase = phase;
    FEventsAt = -kEventsEveryMs; // a phase's start always lets the events run
    const bool goOn = Step(0, 1);
    if (OnPhase) OnPhase(phase);
    return goOn;
}

bool TLoadWatch::Finish()
{
    FEventsAt = -kEventsEveryMs;
    return Step(1, 1);
}

bool TLoadWatch::Progress(std::size_t done, std::size_t total, void* arg)
{
    return static_cast<TLoadWatch*>(arg)->Step(done, total);
}

bool TLoadWatch::Step(std::size_t done, std::size_t total)
{
    if (!FShown && FClock.elapsed() >= FDelayMs) {
        FShown = true;
        if (FBar) {
            FBar->setRange(0, kPhaseStart[4]);
            FBar->show();
        }
        if (FOnShown) FOnShown();
    }
    if (FShown && FBar && total > 0) {
        const int from = kPhaseStart[static_cast<int>(FPhase)], to = kPhaseStart[static_cast<int>(FPhase) + 1];
        const double share = std::min(1.0, static_cast<double>(done) / static_cast<double>(total));
        FBar->setValue(from + static_cast<int>(share * (to - from)));
    }
    // The loader asks often; painting the window at each of its reports costs more than the
    // reading between them, so the events run at most every few milliseconds.
    const qint64 now = FClock.elapsed();
    if (now - FEventsAt >= kEventsEveryMs) {
        FEventsAt = now;
        QCoreApplication::processEvents();
    }
    return !FCancelled;
}
