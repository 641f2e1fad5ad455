// vorkcom::QinItem, the base of every item that belongs to an ECU description: its name, old names,
// identifiers, attributes, categories, the option that can give it its display name, and the
// archive rules of these fields.
#pragma once

#include <map>
#include <vector>

#include "trelliq/ecu/meta_object.h"

namespace vork {
class Archive;
}

namespace vorkcom {

class QinItem : public MetaObject
{
public:
    using AttributeMap = std::map<String, String>;

    explicit QinItem(Qin* qin = nullptr, const String& name = String());
    QinItem(const QinItem& other) = default;
    QinItem& operator=(const QinItem& other) = default;
    ~QinItem() override;

    std::uint64_t accept(vork::Visitor& visitor) override;
    QinItem* asQinItem() override { return this; }
    /// 0 display name, 1 extra text, 2 kind name, 4 stored name, 5 the attribute "_v".
    String fieldText(int kind) override;
    std::uint32_t dimensionCount(ICalibration*) override { return 0; }
    std::uint32_t pointCount(ICalibration*) override { return 0; }
    bool isWritable(ICalibration*) override { return false; }
    MetaObject* axis(int, ICalibration*) override { return nullptr; }
    Number readRaw(const ElementIndexes& indexes, std::uint8_t* status, ICalibration* calibration) override;
    Number readOriginalRaw(const ElementIndexes& indexes, ICalibration* calibration) override;
    bool writeRaw(const Number& raw, const ElementIndexes& indexes, std::uint8_t flags,
        ICalibration* calibration) override;
    Number stepRaw(
        const Number& raw, int steps, const ElementIndexes& indexes, ICalibration* calibration) override;
    Number toEngineering(
        const Number& raw, const ElementIndexes& indexes, ICalibration* calibration) override;
    Number toRaw(const Number& value, const ElementIndexes& indexes, ICalibration* calibration) override;
    void rawToText(String& out, const Number& raw, const ElementIndexes& indexes, int decimals,
        ICalibration* calibration) override;
    Number textToRaw(
        const String& text, const ElementIndexes& indexes, bool* ok, ICalibration* calibration) override;
    void rawLimits(
        Number* minimum, Number* maximum, const ElementIndexes& indexes, ICalibration* calibration) override;
    void engineeringLimits(
        Number* minimum, Number* maximum, const ElementIndexes& indexes, ICalibration* calibration) override;
    std::uint32_t dependencyCount(ICalibration*) override { return 1; }
    /// Dependency 0 is the name option.
    MetaObject* getDependency(int number, ICalibration* calibration) override;
    void setName(const String& name) override { storedName_ = name; }
    /// The stored name, or the text of the name option's current value (Qin switch
    /// optionDrivenNames), unless that text is "-".
    const String& name(ICalibration* calibration) override;
    const String& storedName() override { return storedName_; }
    Qin* qin() const override { return qin_; }
    void setQin(Qin* qin) override { qin_ = qin; }
    std::int32_t index() const override { return index_; }
    void setIndex(std::int32_t index) { index_ = index; }
    bool isInCategory(MetaObject* category) override;
    std::uint32_t categoryCount() const override
    {
        return static_cast<std::uint32_t>(categoryIndexes_.size());
    }
    Category* category(std::uint32_t position) const override;
    std::uint32_t oldNameCount() const override { return static_cast<std::uint32_t>(oldNames_.size()); }
    String oldName(std::uint32_t position) const override;
    bool hasAttribute(const String& key) const override;
    String attribute(const String& key) const override;

    /// Stores the option index and forgets the display name derived from the old one.
    void setNameOption(std::int32_t option);
    std::int32_t nameOption() const { return nameOption_; }
    void replaceNameOption(std::int32_t oldIndex, std::int32_t newIndex);
    void replaceCategory(std::int32_t oldIndex, std::int32_t newIndex);
    /// The calibration attached to the owning Qin, or null.
    ICalibration* currentCalibration() const;
    /// Calls resetCaches when the calibration (the given one, else the Qin's), its generation or
    /// the Qin's change counter differs from the last call.
    void refreshCaches(ICalibration* calibration);
    /// The Qin switch by which enumerations list raw values.
    bool qinSwitch() const;
    /// The Qin's option at the name option index, or null.
    Option* nameOptionItem(ICalibration* calibration) const;

    std::vector<String>& oldNames() { return oldNames_; }
    std::vector<std::int32_t>& categoryIndexes() { return categoryIndexes_; }
    String& extraText() { return extraText_; }
    String& identifier() { return identifier_; }
    String& longIdentifier() { return longIdentifier_; }
    String& displayIdentifier() { return displayIdentifier_; }
    AttributeMap& attributes() { return attributes_; }

protected:
    /// The Qin item's share of an item record under the archive's format number: categories (from
    /// 3.22), extra text (3.23), name option (3.28), identifiers and attributes (3.32). Saving to an
    /// older format reports each field it drops on the archive's message signal.
    void serializeItemFields(vork::Archive& archive);
    /// The calibration given, else the Qin's.
    ICalibration* calibrationOrCurrent(ICalibration* calibration) const;

private:
    String storedName_;
    Qin* qin_ = nullptr;
    std::int32_t index_ = -1;
    std::vector<String> oldNames_;
    std::vector<std::int32_t> categoryIndexes_;
    String extraText_;
    std::int32_t nameOption_ = -1;
    String cachedDisplayName_;
    Number cachedDisplayValue_;
    String identifier_;
    String longIdentifier_;
    String displayIdentifier_;
    AttributeMap attributes_;
    ICalibration* cacheCalibration_ = nullptr;
    std::int32_t cacheGeneration_ = 0;
    std::int32_t cacheQinChange_ = 0;
};

/// Archive format numbers of the description versions: V3.n is n + 1.
constexpr int formatOfVersion3(int minor)
{
    return minor + 1;
}

} // namespace vorkcom
