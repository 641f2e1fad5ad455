// LapTimingSetup: keeps the lap timing items of a setup in shape (the hidden collator output, the
// "LAPTIME_SSR" item, the five prediction outputs) and reads and writes the lap timing settings.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "trelliq/setup/setup_node.h"

class Setup;

class LapTimingSetup : public SetupNodeListener
{
public:
    static constexpr std::int32_t defaultTrackWidth = 10;

    LapTimingSetup() = default;
    ~LapTimingSetup() override;
    LapTimingSetup(const LapTimingSetup&) = delete;
    LapTimingSetup& operator=(const LapTimingSetup&) = delete;

    /// Releases the items of an earlier binding; a setup whose display has lap timing then gets its
    /// items and default sources in one undo step.
    void setSetup(std::shared_ptr<Setup> setup);
    /// Releases the items of an earlier binding and binds the setup as it is, preparing nothing (for
    /// windows that show a setup: showing writes nothing).
    void bindSetup(std::shared_ptr<Setup> setup);
    const std::shared_ptr<Setup>& setup() const { return setup_; }
    /// Collator, event manager, the collator on the monitor page, the prediction outputs; nothing
    /// without a setup with lap timing.
    void ensureItems();

    // Sources of the collator: references 1 (speed) to 4 (course); null clears.
    void setSpeedSource(const SetupItemPtr& item) { setSource(1, item); }
    void setLongitudeSource(const SetupItemPtr& item) { setSource(2, item); }
    void setLatitudeSource(const SetupItemPtr& item) { setSource(3, item); }
    void setCourseSource(const SetupItemPtr& item) { setSource(4, item); }
    SetupItemPtr speedSource() { return source(1); }
    SetupItemPtr longitudeSource() { return source(2); }
    SetupItemPtr latitudeSource() { return source(3); }
    SetupItemPtr courseSource() { return source(4); }

    // Settings. A value equal to the stored one writes nothing; the member takes a new value only
    // once the store took it. Without the item: the default.
    void setTrackWidth(std::int32_t width);
    std::int32_t trackWidth();
    void setPredictMode(std::uint8_t mode);
    std::uint8_t predictMode();
    void setUseAimBeacon(bool use);
    bool useAimBeacon();

    /// The collator output, made (with its LAPTIME_SSR reference and monitor entry) when missing.
    SetupItemPtr collatorItem();
    /// The collator output when the setup has one; never made here.
    SetupItemPtr findCollator();
    /// The setup's "EVENT MGR" output; never made here.
    SetupItemPtr eventManagerItem();

    /// Listeners hear every node event of the collator and the event manager item.
    void addListener(SetupNodeListener* listener);
    void removeListener(SetupNodeListener* listener);
    void onNodeEvent(const SetupNodeEvent& event) override;

private:
    bool hasLapTiming() const;
    void releaseItems();
    SetupItemPtr findOutput(const char* name) const;
    SetupItemPtr lapTimeSsrItem();
    void monitorCollator();
    void ensurePredictionOutputs();
    void applyDefaultSources();
    void setSource(std::uint16_t rid, const SetupItemPtr& item);
    SetupItemPtr source(std::uint16_t rid);
    template <class T> T readSetting(SetupItemPtr item, std::uint16_t vid, T& member, T fallback);
    template <class T> void writeSetting(SetupItemPtr item, std::uint16_t vid, T& member, T fallback, T value);

    std::shared_ptr<Setup> setup_;
    std::int32_t trackWidth_ = defaultTrackWidth;
    std::uint8_t predictMode_ = 0;
    std::uint8_t useAimBeacon_ = 0;
    SetupItemPtr collator_;
    SetupItemPtr eventManager_;
    std::vector<SetupNodeListener*> listeners_;
};
