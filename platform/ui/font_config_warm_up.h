#pragma once
// Loads the system's font configuration on a thread of its own while the caller goes on, so
// that the first text drawn does not wait for it.

#include <thread>

class TFontConfigWarmUp {
public:
    TFontConfigWarmUp();
    ~TFontConfigWarmUp();
    TFontConfigWarmUp(const TFontConfigWarmUp&) = delete;
    TFontConfigWarmUp& operator=(const TFontConfigWarmUp&) = delete;

    // Waits until the configuration is loaded.
    void Finish();

private:
    std::thread FThread;
};
