// zdm::LogChannelInfo, the descriptor of one log channel: name, raw value format, time base and sample
// count, units and display range, and the definition of a computed channel; its saved form under
// fixed keys with its digest, and the tree of parent and derived descriptors. A published descriptor
// is never changed: a change copies it, edits the copy and publishes the copy.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "trelliq/mathbase/sample_format.h"
#include "trelliq/mathbase/sample_rate.h"
#include "trelliq/mathbase/units.h"
#include "vork/signals/refcount.h"
#include "vork/sys/uuid.h"
#include "vork/value/number.h"

namespace vork {
class Archive;
}

namespace zdm {

class Formatter;
class LogChannelBase;
class LogChannelInfo;

/// Base of the logged-sensor description a descriptor may carry (zdm::LogSensorInfo of the log data
/// code): the descriptor shares it between copies and asks it for a copy of its own.
class SensorRecord : public vork::RCObject
{
public:
    ~SensorRecord() override = default;
    /// A new record with the same contents.
    virtual vork::RCPtr<SensorRecord> clone() const = 0;
};

using LogChannelInfoPtr = std::shared_ptr<LogChannelInfo>;
using LogChannelInfoConstPtr = std::shared_ptr<const LogChannelInfo>;

class LogChannelInfo : public std::enable_shared_from_this<LogChannelInfo>
{
public:
    enum Flag : std::uint32_t {
        FlagAvailable
        = 1u << 0, ///< set while the parent has it and this info has no sensor and no source flag
        FlagMath = 1u << 1, ///< source: carries its own samples and time base (math channels)
        FlagAdjustment = 1u << 2, ///< "is_adjustment"
        FlagProxy = 1u << 3,
        FlagInternal = 1u << 4,
        FlagUsesLayers = 1u << 6,
        FlagBigEndian = 1u << 8,
        FlagRoot9 = 1u << 9,
        FlagRoot10 = 1u << 10,
        FlagRoot11 = 1u << 11,
        FlagVisible = 1u << 14,
        FlagInUse = 1u << 15,
        FlagEnabled = 1u << 16, ///< "enabled"
        FlagExtendedCanId = 1u << 17,
        FlagMathsAllowed = 1u << 18,
        FlagDistance = 1u << 19,
        FlagAlwaysCache = 1u << 20,
        FlagAutoRange = 1u << 21, ///< "auto_range"
        FlagResample = 1u << 22, ///< "resample"
        FlagDoubleValues = 1u << 23, ///< deliver values as 64-bit reals
        FlagProtected = 1u << 24,
        FlagAdjustable = 1u << 25,
        FlagAdjustmentOn = 1u << 26,
    };
    static constexpr std::uint32_t kDefaultFlags = 0x6A54000;

    enum FilterKind : std::int32_t {
        FilterNone = 0,
        FilterAverage = 1,
        FilterLowpass = 2,
        FilterHighpass = 3,
        FilterBandpass = 4,
        FilterBandstop = 5,
        FilterGuassian = 6,
    };
    enum DeclickKind : std::int32_t {
        DeclickNone = 0,
        DeclickOn = 1,
    };

    /// Interpolation modes of the samples: 0 hold, 1 linear, 2 cosine, 3 cubic.
    enum Interpolation : std::int32_t {
        InterpolationUndefined = -1,
        InterpolationHold = 0,
        InterpolationLinear = 1,
        InterpolationCosine = 2,
        InterpolationCubic = 3,
    };

    /// The defaults, with a fresh GUID from the system.
    LogChannelInfo();
    ~LogChannelInfo();
    LogChannelInfo& operator=(const LogChannelInfo&) = delete;

    static LogChannelInfoPtr create() { return std::make_shared<LogChannelInfo>(); }
    /// Own fields of this info, then: every child cloned deep and linked to the clone, and the
    /// caches cleared (the copy used for every copy-on-write change).
    LogChannelInfoPtr cloneDeep() const;
    /// Own fields, no children.
    LogChannelInfoPtr cloneWithoutChildren() const;
    LogChannelInfoPtr cloneBare() const;

    // --- saved form

    /// Reads or writes the definition under its fixed keys; a missing key leaves its field.
    void exchange(vork::Archive& archive);
    /// The definition written through an in-memory XML archive, hashed with vork::gostDigest over
    /// its UTF-16LE code units, as eight blank-separated upper-case hexadecimal words.
    vork::String definitionDigest() const;

    // --- tree

    /// The owning channel's current info when set, else the live parent link, else null.
    LogChannelInfoConstPtr parent() const;
    /// The topmost ancestor (stops if the walk comes back here); null without a parent.
    LogChannelInfoConstPtr root() const;
    /// This info or the ancestor whose parent is the topmost one. Throws std::bad_weak_ptr when this
    /// info is not held by a shared pointer.
    LogChannelInfoConstPtr topChild() const;
    /// The nearest ancestor with the math (source) flag, or null.
    LogChannelInfoConstPtr sourceInfo() const;
    bool hasSourceAncestor() const { return sourceInfo() != nullptr; }

    /// Links to p and takes its shape, unless p is this info or one of its descendants (no cycles;
    /// refused silently). Null clears the link.
    void setParent(const LogChannelInfoConstPtr& p);
    /// Stores the link without checks.
    void setParentLink(const std::weak_ptr<const LogChannelInfo>& link) { parentLink_ = link; }
    /// From now on the parent is the channel's current info. Throws vork::Exception "Invalid source
    /// info in channel fixup routine" without a live parent link, "Invalid source channel fixup" when
    /// the channel's GUID differs from the parent's; the info is then unchanged.
    void fixupOwningChannel(LogChannelBase* channel);
    const vork::RCPtr<LogChannelBase>& owningChannel() const { return owningChannel_; }
    /// Clears the parent link and the owning channel.
    void detach();
    /// The parent's GUID, nil without a live parent link.
    vork::Uuid parentGuid() const;
    /// Whether info is a child of this one or, recursively, of a child.
    bool isAncestorOf(const LogChannelInfo* info) const;

    const std::vector<LogChannelInfoPtr>& children() const { return children_; }
    /// Appends a derived info and links it here (setParent's rules; a refused child is not added).
    bool appendChild(const LogChannelInfoPtr& child);
    /// Removes the i-th child, keeping the order of the rest; nothing outside the list.
    void removeChildAt(std::size_t i);
    /// Mode 0: children cloned deep from other's, linked here; modes 1 and 3: no children. Every
    /// mode clears the three caches.
    void copyFrom(const LogChannelInfo& other, int mode);
    /// Here and in every descendant.
    void setSampleCount(std::int64_t count);

    // --- values and units

    /// Own time base with the math flag or without a parent, else the parent's.
    SampleRate timeBase() const;
    bool hasFixedRate() const { return timeBase().period > 0; }
    bool hasUnknownRate() const { return timeBase().period == -1; }
    /// The root's value size, else this info's own.
    std::uint32_t valueSize() const;
    bool rootFlag9() const { return rootFlag(FlagRoot9); }
    bool rootFlag10() const { return rootFlag(FlagRoot10); }
    bool rootFlag11() const { return rootFlag(FlagRoot11); }
    bool supportsKind(int kind) const;
    /// With a parent that has the availability flag: the flag = not math; else cleared.
    void updateFlag0();
    /// The sample format of this info's raw samples: the parent's plan first, then this info's own
    /// extraction step unless it is the identity, its bit length and value class, and the type codes.
    void readingPlan(SampleFormat& plan) const;

    /// The override units when either part is set, else the base units.
    const UnitReference& units() const;
    const UnitReference& baseUnits() const { return baseUnits_; }
    const UnitReference& overrideUnits() const { return overrideUnits_; }
    /// Clears the override units and sets the base units ("unitless:" clears them); false when there
    /// is no override and the units are already the base units.
    bool setBaseUnits(const UnitReference& units);
    /// Sets the override units when no part of either is set and they differ; false otherwise.
    bool setUnitsIfUnset(const UnitReference& units);

    /// With the extended flag (register >> 3) | bit 29, else (register >> 5) & 0x7FF.
    std::uint32_t canId() const;
    std::uint32_t canIdWord() const { return canIdWordValue; }
    /// Sample count, value size and value type from other.
    void copyShape(const LogChannelInfo& other);

    /// The first source text, or the root source's when empty.
    vork::String sourceText() const;
    /// Sets the second pair of source texts when none of the four is set and the pair differs from
    /// the stored one; true when it set them.
    bool setSourceTextPair(const vork::String& first, const vork::String& second);
    const std::array<vork::String, 4>& sourceTexts() const { return sourceTexts_; }
    void setSourceText(std::size_t i, const vork::String& text) { sourceTexts_.at(i) = text; }

    /// A user formatter from the format text when it is not empty; none otherwise.
    void buildFormatter();

    // --- own fields (declaration order of the record)

    vork::String name;
    RawValueFormat format; ///< value type code and size, and where the field sits in the raw bytes
    SampleRate ownTimeBase; ///< default period 0, raw -2
    std::uint64_t cacheTime; ///< 100 ns units since 1601; the time of construction
    std::int32_t setting1 = 1;
    std::int32_t sourceKind = 0;
    std::int32_t setting3 = -1;
    std::uint32_t flags = kDefaultFlags;
    vork::String canSpec;
    vork::String comment;
    vork::String furtherText;
    vork::String baseChannelName;
    std::int32_t filterKind = FilterNone;
    std::int32_t declickKind = DeclickNone;
    vork::Number offset;
    double filterHz1 = 10.0;
    double filterHz2 = 100.0;
    std::uint32_t filterTaps = 51;
    vork::Number declickThreshold;
    std::uint32_t declickMaxWidth = 2;
    std::int32_t setting4 = -1;
    std::uint32_t canIdRegister = 0;
    std::uint32_t canIdWordValue = 0;
    vork::String script;
    std::array<UnitReference, 3> extraUnits;
    double scale1 = 1.0;
    double scale2 = 1.0;
    double resamplePeriod = 1.0; ///< milliseconds
    double displayMinimum = 0.0; ///< kept <= displayMaximum
    double displayMaximum = 0.0;
    double realSetting = -1.0;
    std::int32_t interpolation = InterpolationUndefined;
    vork::RCPtr<const Formatter> formatter;
    vork::String formatText;
    std::int64_t sampleCount = 0;
    vork::Uuid guid;
    std::array<std::int32_t, 3> caches { -1, -1, -1 };
    std::atomic<std::int32_t> displayWord { -1 }; ///< every store of limits resets it to -1

    // The limits record: the current range, the final range ({0, 0} while not final), mean,
    // population standard deviation (-1 unknown) and the decimal places the values need (-1 unknown).
    std::array<double, 2> currentRange { 0.0, 0.0 };
    std::array<double, 2> finalRange { 0.0, 0.0 };
    double mean = 0.0;
    double standardDeviation = -1.0;
    std::int32_t decimals = -1;

    std::int16_t zeroTriggerIndex = -1; ///< a data channel with one (0 or more) gets a proxy
    std::int32_t position = -1; ///< the channel's place in its file; -1 none
    vork::RCPtr<const SensorRecord> sensor; ///< the logged-sensor description, shared by copies
    vork::String errorText; ///< why the channel has no samples; empty when it has them
    std::int32_t inputType = -1; ///< the logger's input type code; -1 none
    std::int32_t bookmark = -1; ///< store bookmark of the channel's item; -1 none

    bool hasFlag(std::uint32_t flag) const { return (flags & flag) != 0; }
    void setFlag(std::uint32_t flag, bool on) { flags = on ? (flags | flag) : (flags & ~flag); }

private:
    /// Own fields (parent link and owning channel included); caches and counter reset, no children.
    LogChannelInfo(const LogChannelInfo& other);
    bool rootFlag(std::uint32_t flag) const;

    std::weak_ptr<const LogChannelInfo> parentLink_;
    vork::RCPtr<LogChannelBase> owningChannel_;
    UnitReference baseUnits_;
    UnitReference overrideUnits_;
    std::array<vork::String, 4> sourceTexts_;
    std::vector<LogChannelInfoPtr> children_;
};

/// Converts values from a channel's units to target units: the scale and offset of the catalogue's
/// conversion, kept while the two belong to different quantities.
class ChannelUnitConversion
{
public:
    explicit ChannelUnitConversion(LogChannelBase* channel = nullptr);
    ~ChannelUnitConversion();

    /// A copy of the units of the channel's current info; empty without a channel.
    UnitReference channelUnits() const;
    /// With a channel: the conversion to target; scale and offset unchanged when the quantities
    /// differ or a unit is not in the catalogue.
    void update(const UnitReference& target);
    double scale() const { return scale_; }
    double offset() const { return offset_; }

private:
    vork::RCPtr<LogChannelBase> channel_;
    double scale_ = 1.0;
    double offset_ = 0.0;
};

/// Kind tests of the log output writer: group A is 25, 28, 30 and 31, group B 30 and 31.
inline bool isKindGroupA(int kind)
{
    return kind == 25 || kind == 28 || kind == 30 || kind == 31;
}
inline bool isKindGroupB(int kind)
{
    return kind == 30 || kind == 31;
}

} // namespace zdm
