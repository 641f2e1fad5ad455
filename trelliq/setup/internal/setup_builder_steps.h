// The steps of SetupBuilder, shared by the two files that implement them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "setupvocab/vocabulary.h"
#include "trelliq/display/display_model.h"
#include "trelliq/setup/internal/store_item_values.h"
#include "trelliq/setup/setup_builder.h"

namespace builder {

std::string nameOf(StoreItem* item);
/// nameOf(item) == name, without reading a name of another length.
bool hasName(StoreItem* item, const std::string& name);
void setName(StoreItem* item, const std::string& name);
/// A text value in UTF-8.
void setText(StoreItem* item, std::uint16_t vid, const std::string& text);
/// Children of a type; 0 for a null item.
std::uint32_t count(StoreItem* item, std::uint16_t tid);
/// The child at the index, null past the end (unlike the store, which then gives the last one).
StoreItem* childAt(StoreItem* item, std::uint16_t tid, std::uint32_t index);
/// The direct child of the type whose VID_NAME equals the name.
StoreItem* findNamed(StoreItem* parent, std::uint16_t tid, const std::string& name);
std::string number(long n);

/// Writes a fixed-width value.
template <class T> void put(StoreItem* item, std::uint16_t vid, T value)
{
    if (item)
        CBX_setValue(item, vid, &value, sizeof(T));
}

/// A fixed-width value, or the fallback when it cannot be read with that width.
template <class T> T get(StoreItem* item, std::uint16_t vid, T fallback)
{
    T value {};
    return item && CBX_getValue(item, vid, &value, sizeof(T)) == sizeof(T) ? value : fallback;
}

/// A store bookmark held for the length of one step.
class Mark
{
public:
    Mark(Calbrin5::LegacySession& session, StoreItem* item)
        : session_(session.handle())
        , number_(item ? CBX_createBookmark(item) : 0)
    {
    }
    ~Mark() { release(); }
    Mark(const Mark&) = delete;
    Mark& operator=(const Mark&) = delete;

    /// The item while it exists; null once it is gone or the mark was released.
    StoreItem* item() const { return number_ ? CBX_getBookmark(session_, number_) : nullptr; }
    void release()
    {
        if (number_)
            CBX_removeBookmark(session_, number_);
        number_ = 0;
    }

private:
    StoreSession* session_;
    std::int32_t number_;
};

} // namespace builder

class SetupBuilder::Steps
{
public:
    explicit Steps(SetupBuilder& builder);

    void buildNew();
    void addPredefined();
    void addAllScreens();

private:
    struct Found
    {
        StoreItem* item = nullptr;
        bool created = false;
    };

    // cursor and lookups
    StoreItem* gotoTop();
    StoreItem* topItem() const;
    StoreItem* current() const { return s_.currentItem(); }
    void setCurrent(StoreItem* item) { s_.setCurrentItem(item); }
    bool appendNamed(std::uint16_t tid, const std::string& name);
    void createGaugeNode(const std::string& name, std::uint16_t code);
    void createOutputNode(const std::string& name, std::uint16_t outputType);
    /// The first child of the type, or a new one with the name; null when the store refused.
    StoreItem* ensureChild(std::uint16_t tid, const std::string& name, bool stepOut);
    Found findOrCreate(StoreItem* parent, std::uint16_t tid, const std::string& name);
    Found findOrCreate(std::uint16_t tid, const std::string& name);
    Found ensureOutput(const std::string& name, std::uint16_t outputType);
    StoreItem* findOutput(const std::string& name) const;
    StoreItem* findOrCreateGauge(StoreItem* page, const std::string& name, std::uint16_t code);
    /// The item's reference under the key made to the target, unless it already resolves to it (a
    /// reference made again moves behind the item's others); nothing without both items.
    void ensureReference(StoreItem* item, std::uint16_t key, StoreItem* target);
    void setIfDifferent(StoreItem* item, std::uint16_t vid, std::uint16_t value);
    void setFunctionTable(
        StoreItem* item, const std::uint16_t* inputs, const double* outputs, std::uint32_t n);
    StoreItem* makeScalar(const std::string& name, double multiplier, double offset, bool isUnsigned);
    StoreItem* x1Scalar();
    void gotoX1Scalar();
    void deleteItem(StoreItem* item);
    void forgetPageZero() { pageZero_ = nullptr; }

    // screens
    bool addScreen(std::uint32_t n);
    void fillScreen(std::uint32_t n);
    void pageGauge(const std::string& text, std::uint16_t x, std::uint16_t y, std::uint32_t colour,
        const std::string& varstr, std::uint16_t pointSize);
    void gotoScreen(std::uint32_t n);
    StoreItem* screenItem(std::uint32_t n);
    StoreItem* pageZero();

    // internal items and repairs
    void ensureIntegrator();
    void renameReferences(
        StoreItem* from, std::uint16_t tid, const std::string& oldName, const std::string& newName);
    void renameItem(
        StoreItem* parent, std::uint16_t tid, const std::string& oldName, const std::string& newName);
    StoreItem* migrateName(
        StoreItem* parent, std::uint16_t tid, const std::string& newName, const std::string& oldName);
    void ensureEta();
    void ensureTimeout(const std::string& suffix);
    void fixX1Scalars();
    void ensureConnections();
    void checkSecondConnection();
    void fixGaugeValueOrder();

    // predefined inputs and status channels
    void addAnalogueInputs();
    void addSpeedInputs();
    void addButtons();
    void addConvertedInput(const std::string& scalarName, double multiplier, double offset,
        const std::string& outputName, std::uint32_t input);
    void addBatteryVolts();
    void addInternalTemperature();
    void addThermocouple();
    void addStatusFlags();
    void addStatusFlag(const std::string& name, std::uint16_t flags);
    void addLogMemory();
    void addDisplayInfoChannels();
    void addTextMessageAlert();
    void addScreenSelector();
    void addGps();
    void addShiftLed();

    // trip computer, timers, keypad events and lap timing
    StoreItem* addKeypadEvent(
        StoreItem* page, std::uint8_t key, std::uint16_t id, std::uint8_t eventType, std::uint16_t count);
    Found ensureKeypadEvent(StoreItem* page, std::uint8_t key, std::uint16_t id, std::uint8_t eventType,
        std::uint16_t count, std::uint32_t position);
    void addEventSystemGauge(StoreItem* output);
    void addTripComputer();
    void addLapTiming();
    bool timerEventsPresent();
    void addTimers();
    void linkTimerGauge(StoreItem* page, const std::string& output);
    void addPageKeys();
    void addMinMaxAverage();
    void addTimeOfDay();
    void addInternalBatteryVolts();

    Calbrin5::LegacySession& s_;
    std::uint16_t topType_;
    const DisplayModelInfo& display_;
    StoreItem*& pageZero_;
    bool& x1Fixed_;
};
