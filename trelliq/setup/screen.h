// Screens of a setup: Screen maps screen numbers to ScreenPage objects, one per TID_SCREEN_PAGES item
// of the setup item, and tells editors through its signals when screens and pages change.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "trelliq/setup/setup_node.h"
#include "vork/signals/guarded.h"
#include "vork/signals/signal.h"

class Gauge;
class GaugeModel;
class Screen;

/// One screen. Listens on its screen item (every change below it) and on the document's batches.
class ScreenPage : public vork::GuardedObject, public SetupNodeListener, public SetupUpdateListener
{
public:
    ScreenPage(Screen& screen, std::uint16_t number, SetupItemPtr item);
    ~ScreenPage() override;
    ScreenPage(const ScreenPage&) = delete;
    ScreenPage& operator=(const ScreenPage&) = delete;

    std::uint16_t number() const { return number_; }
    const SetupItemPtr& item() const { return item_; }
    Screen& screen() const { return *screen_; }
    std::uint32_t revision() const { return revision_; }
    bool isDirty() const { return dirty_; }

    /// Raises the revision and loads the default colours and font; the first time, makes and loads
    /// the page's gauge model when the screen has a maker for it.
    void initialise();
    /// Throws vork::InternalException "Gauge model not created yet." until the gauge model exists.
    GaugeModel& gaugeModel();
    bool hasGaugeModel() const { return static_cast<bool>(gaugeModel_); }

    /// Display type 8: screens 3 and 4 only; other types: every screen but 0.
    bool supportsEnable() const;
    /// Throws vork::Exception "Screen %0 does not support 'enable' property." and writes nothing when
    /// the screen does not support it.
    void setEnabled(bool enabled);
    bool isEnabled() const;
    bool isFavourite() const;
    void setFavourite(bool favourite);
    bool isInUse() const;
    /// Inside "Disable %0" or "Enable %0"; nothing without support.
    void toggleEnabled();

    vork::String name() const;
    vork::String comment() const;
    vork::String tags() const;
    void setName(const vork::String& name);
    /// Exactly one gauge, a text gauge whose text is "<number>.".
    bool isDefaultContent() const;
    bool hasKeypadEvents() const;
    /// Raises the revision and emits the screen's pageChanged / gaugeChanged.
    void notifyChanged();
    void notifyGaugeChanged(Gauge* gauge);
    std::pair<std::int32_t, std::int32_t> displaySize() const;
    void setLocalFileName(const vork::String& name);
    /// A TID_GAUGE group gauge (VID_GAUGE 38) named name with a new UUID; throws vork::Exception
    /// "Failed to create Group node" when no item can be appended.
    SetupItemPtr createGroupNode(const vork::String& name);
    /// Capability flag n (1 to 24) of the display model.
    bool hasDisplayFeature(int flag) const;

    // Defaults for new gauges; the setters write the screen item.
    const ColourRgba& screenColour() const { return colours_[0]; }
    const ColourRgba& backgroundColour() const { return colours_[1]; }
    const ColourRgba& lineColour() const { return colours_[2]; }
    const ColourRgba& fillColour() const { return colours_[3]; }
    const ColourRgba& textColour() const { return colours_[4]; }
    const ColourRgba& warningColour() const { return colours_[5]; }
    const FontChoice& defaultFont() const { return font_; }
    /// Which: 0 screen, 1 background, 2 line, 3 fill, 4 text, 5 warning.
    void setColour(int which, const ColourRgba& colour);
    void setDefaultFont(const FontChoice& font);

    /// Seconds: VID_MILLISECS of the "EVENT MGR" output / 1000; 0 without that output.
    double splashDuration() const;
    /// Seconds * 1000 limited to 0 .. 65,535; nothing without the output.
    void setSplashDuration(double seconds);

    void onNodeEvent(const SetupNodeEvent& event) override;
    void beginUpdate() override { }
    void endUpdate(bool changed) override;

private:
    void loadDefaults();
    SetupItemPtr eventManager() const;

    Screen* screen_;
    std::uint16_t number_;
    SetupItemPtr item_;
    std::shared_ptr<GaugeModel> gaugeModel_;
    std::uint32_t revision_ = 0;
    bool dirty_ = false;
    ColourRgba colours_[6];
    FontChoice font_;
};

/// All screens of a setup by number.
class Screen : public vork::GuardedObject, public SetupNodeListener
{
public:
    /// Makes and loads the gauge model of a page (the setup document gives one; without it pages
    /// have no gauge model).
    using GaugeModelMaker = std::function<std::shared_ptr<GaugeModel>(ScreenPage& page)>;

    /// Listens on the setup item's TID_SCREEN_PAGES group.
    explicit Screen(Setup& setup, GaugeModelMaker makeGaugeModel = {});
    ~Screen() override;
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    Setup& setup() const { return *setup_; }
    const GaugeModelMaker& gaugeModelMaker() const { return makeGaugeModel_; }
    /// Pages for every screen item (a later item replaces an earlier one of the same number);
    /// never removes a page.
    void reload();
    /// Null when the number has no page.
    ScreenPage* page(std::uint16_t number) const;
    /// Screens without screen 0.
    int pageCount() const { return static_cast<int>(numbers_.size()); }
    /// Screen numbers without 0, ascending.
    const std::vector<std::uint16_t>& numbers() const { return numbers_; }
    std::pair<std::int32_t, std::int32_t> displaySize() const;
    /// VID_LOCAL_FILENAME of screen 0, when there is one.
    void setLocalFileName(const vork::String& name);
    bool hasDisplayFeature(int flag) const;

    /// "All Screens", "Splash Screen", "No CAN Rx Screen", and on display type 8 "Alarm Screen" and
    /// "On Change Screen"; empty otherwise.
    static vork::String specialName(Setup& setup, std::uint16_t number);
    /// The special name, else the number for a user screen, else empty.
    static vork::String shortName(Setup& setup, std::uint16_t number);
    /// The item's name, else the special name, else "Screen <n>" for a user screen, else empty.
    static vork::String displayName(Setup& setup, SetupItem* item, std::uint16_t number);
    static vork::String displayName(Setup& setup, std::uint16_t number);

    void onNodeEvent(const SetupNodeEvent&) override { }

    vork::Signal<Gauge*> gaugeChanged;
    vork::Signal<unsigned short> pageChanged;
    vork::Signal<> pagesChanged;

private:
    void createPage(SetupItem& item);
    void updateNumbers();

    Setup* setup_;
    GaugeModelMaker makeGaugeModel_;
    SetupGroupPtr group_;
    std::map<std::uint16_t, std::unique_ptr<ScreenPage>> pages_;
    std::vector<std::uint16_t> numbers_;
    std::vector<std::uint16_t> scratch_;
};
