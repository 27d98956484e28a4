#include "viewer/load_watch.h"

#include <QCoreApplication>
#include <QProgressBar>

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

bool TLoadWatch::Progress(std::size_t done, std::size_t total, void* arg)
{
    return static_cast<TLoadWatch*>(arg)->Step(done, total);
}

bool TLoadWatch::Step(std::size_t done, std::size_t total)
{
    if (!FShown && FClock.elapsed() >= FDelayMs) {
        FShown = true;
        if (FBar) {
            FBar->setRange(0, 1000);
            FBar->show();
        }
        if (FOnShown) FOnShown();
    }
    if (FShown && FBar && total > 0)
        FBar->setValue(static_cast<int>(static_cast<double>(done) * 1000.0 / static_cast<double>(total)));
    QCoreApplication::processEvents();
    return !FCancelled;
}
