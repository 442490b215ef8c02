#pragma once

#include <thread>

// Loads fontconfig's configuration and font caches on a thread of its own while the application
// object connects to the display, so that the first window's text does not wait for them: Qt's
// font database then finds fontconfig loaded. Fontconfig may be used from several threads; a
// thread that asks for it while it is still loading loads it for itself.
class FontConfigWarmUp {
public:
    FontConfigWarmUp();
    // Waits for the loading.
    ~FontConfigWarmUp();
    FontConfigWarmUp(const FontConfigWarmUp&) = delete;
    FontConfigWarmUp& operator=(const FontConfigWarmUp&) = delete;

    // Returns once fontconfig is loaded.
    void wait();

private:
    std::thread thread_;
};
