// The firmware's singletons, each reached through one module-wide place, and the clean-up list that
// destroys them at shutdown, last registered first.
#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace displaysim {

class Backlight;
class BitmapCache;
class DataMgr;
class EventMgr;
class LedBank;
class NandMgr;
class OutputMgr;
class ScreenMgr;
class SimInputSource;
class SystemClock;

struct Firmware
{
    Firmware();
    ~Firmware();

    std::unique_ptr<NandMgr> nand;
    std::unique_ptr<LedBank> leds;
    std::unique_ptr<Backlight> backlight;
    std::unique_ptr<DataMgr> dataMgr;
    std::unique_ptr<BitmapCache> fontCache;
    std::unique_ptr<OutputMgr> outputMgr;
    std::unique_ptr<SimInputSource> simInputs;
    std::unique_ptr<ScreenMgr> screenMgr;
    /// Owned by the output manager.
    SystemClock* clock = nullptr;
    /// Owned by the output registry; cleared by its destructor.
    EventMgr* eventMgr = nullptr;
    /// Clean-up handlers in the order they were registered.
    std::vector<std::function<void()>> cleanup;
};

/// The firmware's singletons.
Firmware& fw();

} // namespace displaysim
