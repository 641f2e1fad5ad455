// Test helpers of the gauge model: small gauge types over the bases (the real gauge types are not
// part of the program yet), and a page of a new setup whose gauges the tests make.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "trelliq/document/setup_model.h"
#include "trelliq/gauges/bar_base_gauge.h"
#include "trelliq/gauges/gauge_group.h"
#include "trelliq/gauges/gauge_model.h"
#include "trelliq/gauges/gauge_renderer.h"
#include "trelliq/gauges/text_base_gauge.h"
#include "trelliq/setup/screen.h"
#include "trelliq/setup/setup_channel.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "vork/undo/command_history.h"

namespace gaugetest {

/// A plain gauge: a box filled with its colour; type code 200 unless told.
class TestGauge : public Gauge
{
public:
    TestGauge(GaugeModel& model, SetupItemPtr item, std::uint16_t code = 200)
        : Gauge(model, std::move(item), code)
    {
    }

    vork::String classKey() const override { return vork::String("gaugeClass/TestGauge"); }
    vork::String icon(const vork::String& suffix) const override { return vork::String("gauge-test") + suffix + ".png"; }
    vork::String svgIcon() const override { return vork::String("gauge-test.svg"); }
    void setupPreview(const GaugeRect& rect) override { setGeometry(rect); }
    GaugeSize defaultSize() const override { return { 30, 30 }; }
    void draw(GaugeRenderer& renderer) override
    {
        renderer.setPen({ 0, 0, 0, 0 }, 0.0);
        renderer.setBrush(colour);
        renderer.fillRect({ 0, 0, width.value, height.value });
    }
    vork::String inputName() override { return inputChannelName(); }

    int loads = 0;
    GaugeColour colour { 0, 128, 255, 255 };
    GaugeSize defaults { 30, 30 };

protected:
    void add(const GaugeRect& rect) override
    {
        setGeometry(rect);
        assignUniqueName(vork::String("Test"));
        writeCommon();
        writeUInt16(VID_POSX, static_cast<std::uint16_t>(x.value));
        writeUInt16(VID_POSY, static_cast<std::uint16_t>(y.value));
        writeSize();
    }
    void load() override
    {
        ++loads;
        loadCommon();
    }
};

/// A bar over the bar base (type code 1).
class TestBar : public BarBaseGauge
{
public:
    TestBar(GaugeModel& model, SetupItemPtr item, std::uint16_t code = 1)
        : BarBaseGauge(model, std::move(item), code)
    {
    }
    vork::String classKey() const override { return vork::String("gaugeClass/TestBar"); }
    vork::String icon(const vork::String& suffix) const override { return vork::String("gauge-testbar") + suffix + ".png"; }
    vork::String svgIcon() const override { return vork::String("gauge-testbar.svg"); }
    GaugeSize defaultSize() const override { return { 20, 60 }; }
    void draw(GaugeRenderer& renderer) override
    {
        renderer.setPen(lineColour(), 1.0);
        renderer.setBrush(fillColour());
        renderer.fillDrawRect({ 0, 0, width.value, height.value });
    }
};

/// A text gauge over the text base (type code 7).
class TestText : public TextBaseGauge
{
public:
    TestText(GaugeModel& model, SetupItemPtr item, std::uint16_t code = 7)
        : TextBaseGauge(model, std::move(item), code)
    {
    }
    vork::String classKey() const override { return vork::String("gaugeClass/TestText"); }
    vork::String icon(const vork::String& suffix) const override { return vork::String("gauge-testtext") + suffix + ".png"; }
    vork::String svgIcon() const override { return vork::String("gauge-testtext.svg"); }
    void setupPreview(const GaugeRect& rect) override { setPosition(rect.topLeft()); }
    GaugeSize defaultSize() const override { return { 30, 30 }; }
    vork::String inputName() override { return inputChannelName(); }

protected:
    /// As a text type does: the stored text when there is one.
    void load() override
    {
        TextBaseGauge::load();
        if (item() && item()->hasValue(VID_VARSTR))
            text_ = item()->getString(VID_VARSTR);
    }
};

/// Page 1 of a new setup of display type 2 (320 x 240), emptied of its gauges and without a default
/// font face, with an undo history;
/// the channels made here are bound by the fixture (the document's channel model holds none).
class GaugePage
{
public:
    GaugePage();
    ~GaugePage();

    SetupModel& setup() { return *setup_; }
    const std::shared_ptr<SetupModel>& sharedSetup() const { return setup_; }
    ScreenPage& page() { return *setup().screen().page(1); }
    GaugeModel& model() { return page().gaugeModel(); }
    GaugeRoot& root() { return model().root(); }
    vork::CommandHistory& history() { return history_; }

    /// A plain output channel, bound.
    SetupChannel& output(const char* name);
    /// A TID_GAUGE item with that code and name at the end of the page, in its own undo step (the
    /// page model makes its gauge).
    SetupItemPtr addItem(std::uint16_t code, const char* name);
    /// The same outside every page, for gauges that the tests make alone.
    SetupItemPtr looseItem(std::uint16_t code, const char* name);
    /// A gauge of type T over a new item, made at the rectangle and put on top of group (the root
    /// without one), as the screen editor adds gauges.
    template <class T> std::shared_ptr<T> add(const GaugeRect& rect, GaugeGroup* group = nullptr)
    {
        SetupUndoScope macro(setup(), vork::String("Add Gauge"));
        SetupItemPtr item = model().gaugeList()->insert(-1);
        auto gauge = std::make_shared<T>(model(), item);
        gauge->createAt(rect);
        model().appendAndRenumber(gauge, group ? *group : root());
        return gauge;
    }
    /// A new group of the gauges (a new group item with a UUID), as grouping does.
    std::shared_ptr<GaugeGroup> group(const std::vector<std::shared_ptr<Gauge>>& members);
    /// The names of the page's TID_GAUGE items in list order.
    std::vector<std::string> storedOrder();
    /// The text of the last undo step.
    std::string lastUndoText();

private:
    std::shared_ptr<SetupModel> setup_;
    vork::CommandHistory history_;
    std::vector<std::unique_ptr<SetupChannel>> channels_;
};

/// The UTF-8 text.
inline std::string U(const vork::String& s)
{
    return vork::toUtf8(s);
}

/// The text of a thrown exception of type E (empty when call threw nothing, "<other>" for another type).
template <class E, class F> std::string messageOf(F&& call)
{
    try {
        call();
    } catch (const E& e) {
        return e.what();
    } catch (...) {
        return "<other>";
    }
    return std::string();
}

/// The names of a group's members.
std::vector<std::string> memberNames(const GaugeGroup& group);

} // namespace gaugetest
