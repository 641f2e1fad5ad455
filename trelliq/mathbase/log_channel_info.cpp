// The channel descriptor: construction and copies, the saved definition and its digest, the tree
// of parent and derived descriptors, time base, units and the reading plan of raw samples.
#include "trelliq/mathbase/log_channel_info.h"

#include <chrono>

#include "trelliq/mathbase/formatter.h"
#include "trelliq/mathbase/log_channel_base.h"
#include "trelliq/setup/enum_names.h"
#include "vork/base/exception.h"
#include "vork/crypto/gost.h"
#include "vork/xml/archive_xml.h"

namespace zdm {

namespace {

/// 100 ns units since 1601-01-01.
std::uint64_t systemTimeNow()
{
    using namespace std::chrono;
    // The clock counts from 1970, so the sum shifts it to 1601. One second after 1970 is
    // 1000000000 ns, or 10000000 units, and gives 116444736010000000.
    const auto since1970 = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
    return std::uint64_t(since1970 / 100) + 116444736000000000ull;
}

/// Walks parents from `from`, calling visit(info) for each until it answers true; stops on a cycle.
template <class Visit>
void walkParents(const LogChannelInfo* self, LogChannelInfoConstPtr from, Visit&& visit)
{
    // Starting with self in the list ends a walk that comes back to its origin; the other entries
    // catch a loop further up that never passes through self.
    std::vector<const LogChannelInfo*> seen { self };
    while (from) {
        for (const LogChannelInfo* s : seen)
            if (s == from.get())
                return;
        if (visit(from))
            return;
        seen.push_back(from.get());
        from = from->parent();
    }
}

// Named values: an element of a structured archive, the bare value in a stream archive.
template <class T> void exchangeNamed(vork::Archive& archive, const wchar_t* name, T& value)
{
    if (archive.isStructured())
        archive.exchangeElement(name, value);
    else
        archive.exchange(value);
}

void exchangeFlag(vork::Archive& archive, const wchar_t* name, std::uint32_t& flags, std::uint32_t flag)
{
    // Starts from the current bit, so a key missing on loading leaves the flag as it was. Saving
    // never writes to flags, which definitionDigest() relies on.
    bool on = (flags & flag) != 0;
    exchangeNamed(archive, name, on);
    if (archive.isLoading())
        flags = on ? (flags | flag) : (flags & ~flag);
}

/// A text in a group holding a CDATA section; a group that cannot be opened when reading is
/// closed again and skipped.
void exchangeCData(vork::Archive& archive, const wchar_t* name, vork::String& text)
{
    if (!archive.isStructured()) {
        archive.exchange(text);
        return;
    }
    if (!archive.beginGroup(name)) {
        archive.endGroup();
        return;
    }
    // Created only after the group has opened; the failed branch above has already closed its own,
    // so each path closes the group once.
    vork::ArchiveGroupGuard group(archive);
    if (archive.isLoading()) {
        archive.readString(text);
    } else {
        archive.beginCData();
        archive.writeString(text);
        archive.endCData();
    }
}

/// The value under valueName typed by the code under typeName; without the type the value is read
/// as a real. A missing value leaves the number.
void exchangeTypedNumber(
    vork::Archive& archive, const wchar_t* valueName, const wchar_t* typeName, vork::Number& number)
{
    if (!archive.isStructured()) {
        number.exchangeBinary(archive);
        return;
    }
    if (archive.isLoading()) {
        if (!archive.hasAttribute(valueName))
            return;
        // A value saved without its type code is still accepted: a lone 2.5 becomes a number
        // holding the double 2.5.
        if (!archive.hasAttribute(typeName)) {
            double value = 0;
            archive.exchangeElement(valueName, value);
            number = vork::Number::fromDouble(value);
            return;
        }
    }
    number.exchangeNamed(archive, valueName, typeName);
}

/// UTF-16 code units of the text as little-endian bytes.
std::vector<std::uint8_t> utf16LittleEndian(const vork::String& text)
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.length() * 2);
    auto unit = [&bytes](std::uint32_t u) {
        bytes.push_back(std::uint8_t(u));
        bytes.push_back(std::uint8_t(u >> 8));
    };
    for (wchar_t c : text.ToStdWstring()) {
        const auto cp = std::uint32_t(c);
        // Code points above 0xFFFF need a surrogate pair. U+1F600 leaves 0xF600 after the
        // subtraction, giving units 0xD83D and 0xDE00, stored as bytes 3D D8 00 DE. Where wchar_t
        // has 16 bits the text already holds surrogates, and they pass through the other branch
        // unchanged.
        if (cp > 0xFFFF) {
            unit(0xD800 + ((cp - 0x10000) >> 10));
            unit(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            unit(cp);
        }
    }
    return bytes;
}

} // namespace

LogChannelInfo::LogChannelInfo()
    : cacheTime(systemTimeNow())
    , guid(true)
{
}

// Lists each copied field by hand: a new member must be added here too, or every copy-on-write
// change would publish its default. The GUID is copied, so a clone keeps the identity that
// fixupOwningChannel() compares. The children are left out for copyFrom() to handle.
LogChannelInfo::LogChannelInfo(const LogChannelInfo& other)
    : std::enable_shared_from_this<LogChannelInfo>()
    , name(other.name)
    , format(other.format)
    , ownTimeBase(other.ownTimeBase)
    , cacheTime(other.cacheTime)
    , setting1(other.setting1)
    , sourceKind(other.sourceKind)
    , setting3(other.setting3)
    , flags(other.flags)
    , canSpec(other.canSpec)
    , comment(other.comment)
    , furtherText(other.furtherText)
    , baseChannelName(other.baseChannelName)
    , filterKind(other.filterKind)
    , declickKind(other.declickKind)
    , offset(other.offset)
    , filterHz1(other.filterHz1)
    , filterHz2(other.filterHz2)
    , filterTaps(other.filterTaps)
    , declickThreshold(other.declickThreshold)
    , declickMaxWidth(other.declickMaxWidth)
    , setting4(other.setting4)
    , canIdRegister(other.canIdRegister)
    , canIdWordValue(other.canIdWordValue)
    , script(other.script)
    , extraUnits(other.extraUnits)
    , scale1(other.scale1)
    , scale2(other.scale2)
    , resamplePeriod(other.resamplePeriod)
    , displayMinimum(other.displayMinimum)
    , displayMaximum(other.displayMaximum)
    , realSetting(other.realSetting)
    , interpolation(other.interpolation)
    , formatter(other.formatter)
    , formatText(other.formatText)
    , sampleCount(other.sampleCount)
    , guid(other.guid)
    , displayWord(other.displayWord.load())
    , currentRange(other.currentRange)
    , finalRange(other.finalRange)
    , mean(other.mean)
    , standardDeviation(other.standardDeviation)
    , decimals(other.decimals)
    , zeroTriggerIndex(other.zeroTriggerIndex)
    , position(other.position)
    , sensor(other.sensor)
    , errorText(other.errorText)
    , inputType(other.inputType)
    , bookmark(other.bookmark)
    , parentLink_(other.parentLink_)
    , owningChannel_(other.owningChannel_)
    , baseUnits_(other.baseUnits_)
    , overrideUnits_(other.overrideUnits_)
    , sourceTexts_(other.sourceTexts_)
{
}

LogChannelInfo::~LogChannelInfo()
{
    // Children can outlive this descriptor through other shared pointers. The weak link would
    // expire by itself, but the owning channel is a counted reference that would keep the channel
    // alive and go on answering parent().
    for (const LogChannelInfoPtr& child : children_) {
        child->parentLink_.reset();
        child->owningChannel_.reset();
    }
}

LogChannelInfoPtr LogChannelInfo::cloneDeep() const
{
    // The shared pointer must own the copy before copyFrom() runs, because that links the cloned
    // children through weak_from_this(). The copy constructor is private, which rules out
    // std::make_shared here.
    LogChannelInfoPtr copy(new LogChannelInfo(*this));
    copy->copyFrom(*this, 0);
    return copy;
}

LogChannelInfoPtr LogChannelInfo::cloneWithoutChildren() const
{
    LogChannelInfoPtr copy(new LogChannelInfo(*this));
    copy->copyFrom(*this, 3);
    return copy;
}

LogChannelInfoPtr LogChannelInfo::cloneBare() const
{
    LogChannelInfoPtr copy(new LogChannelInfo(*this));
    copy->copyFrom(*this, 1);
    return copy;
}

// The target's own children are dropped before the other's are read, so other must be a different
// descriptor. Scalar fields are not touched; the clone methods get those from the copy
// constructor.
void LogChannelInfo::copyFrom(const LogChannelInfo& other, int mode)
{
    for (const LogChannelInfoPtr& child : children_)
        child->parentLink_.reset();
    children_.clear();
    if (mode == 0) {
        const std::weak_ptr<const LogChannelInfo> self = weak_from_this();
        for (const LogChannelInfoPtr& child : other.children_) {
            LogChannelInfoPtr copy = child->cloneDeep();
            // The cloned child still carries the links of its original. It is pointed at the new
            // parent, and its owning channel is cleared because parent() would otherwise prefer
            // that channel's descriptor to this tree.
            copy->parentLink_ = self;
            copy->owningChannel_.reset();
            children_.push_back(std::move(copy));
        }
    }
    caches = { -1, -1, -1 };
}

// --- saved form

void LogChannelInfo::exchange(vork::Archive& archive)
{
    // In a stream archive the values have no names, so the sequence of calls is itself the format:
    // reading and writing must go through the same fields in the same order and with the same
    // types.
    const bool loading = archive.isLoading();
    exchangeFlag(archive, L"enabled", flags, FlagEnabled);
    exchangeFlag(archive, L"auto_range", flags, FlagAutoRange);
    double minimum = displayMinimum;
    double maximum = displayMaximum;
    exchangeNamed(archive, L"minimum", minimum);
    exchangeNamed(archive, L"maximum", maximum);
    exchangeFlag(archive, L"resample", flags, FlagResample);
    double resample = resamplePeriod;
    exchangeNamed(archive, L"resample_ms", resample);
    unsigned long long cache = cacheTime;
    exchangeNamed(archive, L"cache_time", cache);
    if (loading) {
        // Keeps displayMinimum <= displayMaximum whatever the archive holds: a saved minimum of 5
        // with a maximum of 2 loads as 2 and 5.
        displayMinimum = std::min(minimum, maximum);
        displayMaximum = std::max(minimum, maximum);
        resamplePeriod = resample;
        cacheTime = cache;
    }

    vork::String text = script;
    exchangeCData(archive, L"script", text);
    if (loading)
        script = text;
    text = canSpec;
    exchangeNamed(archive, L"canspec", text);
    if (loading)
        canSpec = text;
    text = comment;
    exchangeCData(archive, L"comment", text);
    if (loading)
        comment = text;
    exchangeFlag(archive, L"is_adjustment", flags, FlagAdjustment);
    // On loading, the flag has just been read, so it decides whether the adjustment part follows.
    // Without it those fields keep their values, and nothing is written for them on saving.
    if (!hasFlag(FlagAdjustment))
        return;

    if (archive.isStructured()) {
        if (!archive.beginGroup(L"adjustment")) {
            archive.endGroup();
            return;
        }
    }
    // A group was opened only in a structured archive, so only then is there one to close.
    vork::ArchiveGroupGuard group(archive, archive.isStructured());
    text = baseChannelName;
    exchangeNamed(archive, L"base", text);
    std::int32_t filter = filterKind;
    std::int32_t declick = declickKind;
    archiveEnumByName(archive, L"filter", filter, filterKindNames());
    archiveEnumByName(archive, L"declick", declick, declickKindNames());
    vork::Number offsetValue = offset;
    exchangeTypedNumber(archive, L"offset", L"offset_t", offsetValue);
    double hz1 = filterHz1;
    double hz2 = filterHz2;
    unsigned int taps = filterTaps;
    exchangeNamed(archive, L"filter_hz1", hz1);
    exchangeNamed(archive, L"filter_hz2", hz2);
    exchangeNamed(archive, L"filter_taps", taps);
    vork::Number threshold = declickThreshold;
    exchangeTypedNumber(archive, L"declick_thold", L"declick_thold_t", threshold);
    unsigned int width = declickMaxWidth;
    exchangeNamed(archive, L"declick_max_width", width);
    // Assigned together once everything has been read, so an exception part way through leaves the
    // adjustment fields as they were; the fields read before the group have already changed by
    // then.
    if (loading) {
        baseChannelName = text;
        filterKind = filter;
        declickKind = declick;
        offset = offsetValue;
        filterHz1 = hz1;
        filterHz2 = hz2;
        filterTaps = taps;
        declickThreshold = threshold;
        declickMaxWidth = width;
    }
}

// The digest covers exactly what exchange() writes, so renaming or reordering keys there changes
// it. The cache time is part of it while name, units and GUID are not: otherwise equal definitions
// with different cache times get different digests.
vork::String LogChannelInfo::definitionDigest() const
{
    vork::String xml;
    {
        vork::ArchiveXml archive(vork::ArchiveMode(0));
        // The keys are attributes: they need an element to sit on.
        archive.beginGroup(L"definition");
        // Writing reads every field into a temporary and changes nothing.
        const_cast<LogChannelInfo*>(this)->exchange(archive);
        archive.endGroup();
        archive.toString(xml, false);
    }
    // Hashes a fixed byte layout instead of wchar_t memory, so the result does not depend on the
    // platform's wchar_t width or byte order.
    const std::vector<std::uint8_t> bytes = utf16LittleEndian(xml);
    return vork::String(vork::gostDigestText(vork::gostDigest(bytes.data(), bytes.size())).c_str());
}

// --- tree

LogChannelInfoConstPtr LogChannelInfo::parent() const
{
    // The channel comes first because each change publishes a new descriptor: the weak link still
    // names the old one and expires with it, while the channel hands out the current one.
    if (owningChannel_)
        return owningChannel_->info();
    return parentLink_.lock();
}

LogChannelInfoConstPtr LogChannelInfo::root() const
{
    LogChannelInfoConstPtr top;
    // Never answers true, so the walk runs to the end and the last ancestor visited remains. In a
    // chain C, B, A with A topmost, C and B both get A, and A itself gets null.
    walkParents(this, parent(), [&top](const LogChannelInfoConstPtr& p) {
        top = p;
        return false;
    });
    return top;
}

LogChannelInfoConstPtr LogChannelInfo::topChild() const
{
    LogChannelInfoConstPtr self = shared_from_this();
    const LogChannelInfoConstPtr top = root();
    if (!top)
        return self;
    // Follows one step behind the topmost ancestor. In a chain C, B, A with A topmost, both C and
    // B give B; A has no root and has already returned itself above.
    LogChannelInfoConstPtr current = self;
    walkParents(this, parent(), [&](const LogChannelInfoConstPtr& p) {
        if (p == top)
            return true;
        current = p;
        return false;
    });
    return current;
}

// The walk begins at the parent, so this descriptor's own math flag does not count.
LogChannelInfoConstPtr LogChannelInfo::sourceInfo() const
{
    LogChannelInfoConstPtr found;
    walkParents(this, parent(), [&found](const LogChannelInfoConstPtr& p) {
        if (p->hasFlag(FlagMath))
            found = p;
        return found != nullptr;
    });
    return found;
}

void LogChannelInfo::setParent(const LogChannelInfoConstPtr& p)
{
    // Only the children lists are searched for a descendant. An accepted parent does not get this
    // descriptor in its own list; appendChild() does both.
    if (p && (p.get() == this || isAncestorOf(p.get())))
        return;
    parentLink_ = p;
    if (p)
        copyShape(*p);
}

void LogChannelInfo::fixupOwningChannel(LogChannelBase* channel)
{
    const LogChannelInfoConstPtr p = parentLink_.lock();
    if (!p)
        throw vork::Exception("Invalid source info in channel fixup routine");
    // Compares GUIDs and not pointers: the channel may have published newer copies since the link
    // was made, and these keep the GUID.
    if (!channel || channel->channelId() != p->guid)
        throw vork::Exception("Invalid source channel fixup");
    owningChannel_ = channel;
}

void LogChannelInfo::detach()
{
    parentLink_.reset();
    owningChannel_.reset();
}

vork::Uuid LogChannelInfo::parentGuid() const
{
    // Reads the weak link only and not the owning channel, so it can be nil while parent() still
    // finds a descriptor through the channel.
    const LogChannelInfoConstPtr p = parentLink_.lock();
    return p ? p->guid : vork::Uuid();
}

bool LogChannelInfo::isAncestorOf(const LogChannelInfo* info) const
{
    for (const LogChannelInfoPtr& child : children_)
        if (child.get() == info || child->isAncestorOf(info))
            return true;
    return false;
}

bool LogChannelInfo::appendChild(const LogChannelInfoPtr& child)
{
    // A descriptor not held by a shared pointer has nothing to link to and refuses the child. The
    // other tests match those of setParent(), so the call below cannot refuse a child that is then
    // added to the list.
    const LogChannelInfoPtr self = weak_from_this().lock();
    if (!self || !child || child == self || child->isAncestorOf(this))
        return false;
    child->setParent(self);
    children_.push_back(child);
    return true;
}

void LogChannelInfo::removeChildAt(std::size_t i)
{
    if (i < children_.size())
        children_.erase(children_.begin() + std::ptrdiff_t(i));
}

void LogChannelInfo::setSampleCount(std::int64_t count)
{
    sampleCount = count;
    for (const LogChannelInfoPtr& child : children_)
        child->setSampleCount(count);
}

// --- values and units

SampleRate LogChannelInfo::timeBase() const
{
    if (hasFlag(FlagMath))
        return ownTimeBase;
    SampleRate rate = ownTimeBase;
    // Overwrites the rate at each step until a math ancestor ends the walk. If C's parent is B and
    // B's is the math channel A, C gets A's rate; with no math flag on the way, the topmost
    // ancestor's rate remains.
    walkParents(this, parent(), [&rate](const LogChannelInfoConstPtr& p) {
        rate = p->ownTimeBase;
        return p->hasFlag(FlagMath);
    });
    return rate;
}

std::uint32_t LogChannelInfo::valueSize() const
{
    const LogChannelInfoConstPtr top = root();
    return top ? top->format.size : format.size;
}

bool LogChannelInfo::rootFlag(std::uint32_t flag) const
{
    const LogChannelInfoConstPtr top = root();
    return ((top ? top->flags : flags) & flag) != 0;
}

bool LogChannelInfo::supportsKind(int kind) const
{
    const LogChannelInfo* top = this;
    // Stays in scope to keep the root alive while the raw pointer is used.
    const LogChannelInfoConstPtr r = root();
    if (r)
        top = r.get();
    // Kinds 25, 28, 30 and 31 need source kind 1 at the root, all others except 21 need 4 or 5,
    // and 21 is refused for each source. So kind 28 passes with source kind 1 but not with 4.
    if (isKindGroupA(kind))
        return top->sourceKind == 1;
    return kind != 21 && (top->sourceKind == 4 || top->sourceKind == 5);
}

void LogChannelInfo::updateFlag0()
{
    const LogChannelInfoConstPtr p = parent();
    // Without a parent the flag stays as it is; it is cleared only when a parent lacks it or this
    // descriptor is a math channel.
    if (!p)
        return;
    setFlag(FlagAvailable, p->hasFlag(FlagAvailable) && !hasFlag(FlagMath));
}

void LogChannelInfo::readingPlan(SampleFormat& plan) const
{
    std::uint32_t width = 0;
    if (const LogChannelInfoConstPtr p = parent()) {
        // Recursion reaches the topmost ancestor first, which resets the plan, so the steps end up
        // in order from the root down to this descriptor.
        p->readingPlan(plan);
        width = p->format.byteMask != 0 ? 8 : p->valueSize();
    } else {
        plan = SampleFormat();
        plan.bitCount = 8 * valueSize();
    }
    const SampleExtractStep step = SampleExtractStep::fromRawFormat(format, width);
    if (!step.isIdentity())
        plan.steps.push_back(step);
    // Zero means inherited. A root of 4 bytes starts at 32 bits, a child with bit length 12 makes
    // it 12, and a grandchild with 0 keeps 12. The value class works alike, but the type codes
    // below are replaced at every level, so this descriptor's own decide.
    if (format.bitLength != 0)
        plan.bitCount = format.bitLength;
    if (format.valueClass != 0)
        plan.valueClass = format.valueClass;
    if (hasFlag(FlagDoubleValues)) {
        plan.typeCode = std::int32_t(format.typeCode);
        plan.secondTypeCode = 72;
    } else {
        plan.typeCode = 0;
        plan.secondTypeCode = std::int32_t(format.typeCode);
    }
}

const UnitReference& LogChannelInfo::units() const
{
    return overrideUnits_.isEmpty() ? baseUnits_ : overrideUnits_;
}

bool LogChannelInfo::setBaseUnits(const UnitReference& units)
{
    // With an override set, even unchanged base units count as a change, since the override is
    // cleared below.
    if (overrideUnits_.isEmpty() && units == baseUnits_)
        return false;
    overrideUnits_ = UnitReference();
    baseUnits_ = units.text() == L"unitless:" ? UnitReference() : units;
    return true;
}

bool LogChannelInfo::setUnitsIfUnset(const UnitReference& units)
{
    if (!baseUnits_.key.empty() || !baseUnits_.quantityId.empty() || !overrideUnits_.isEmpty())
        return false;
    // The override is known to be empty here, so this only turns away units that equal an empty
    // reference.
    if (units == overrideUnits_)
        return false;
    overrideUnits_ = units;
    return true;
}

std::uint32_t LogChannelInfo::canId() const
{
    // Register 0x2460 gives the standard id 0x123. With the extended flag, 0xC7F891A0 shifts to
    // 0x18FF1234 and becomes 0x38FF1234; the shift leaves bit 29 clear, so the bit set there tells
    // the result from a standard id, which is at most 0x7FF.
    if (hasFlag(FlagExtendedCanId))
        return (canIdRegister >> 3) | (1u << 29);
    return (canIdRegister >> 5) & 0x7FF;
}

void LogChannelInfo::copyShape(const LogChannelInfo& other)
{
    sampleCount = other.sampleCount;
    format.size = other.format.size;
    format.typeCode = other.format.typeCode;
}

vork::String LogChannelInfo::sourceText() const
{
    if (!sourceTexts_[0].empty())
        return sourceTexts_[0];
    // Only the root is asked; a text on an ancestor in between is not used.
    const LogChannelInfoConstPtr top = root();
    return top ? top->sourceTexts_[0] : vork::String();
}

bool LogChannelInfo::setSourceTextPair(const vork::String& first, const vork::String& second)
{
    for (const vork::String& text : sourceTexts_)
        if (!text.empty())
            return false;
    // All four texts are empty at this point, so this rejects a pair of two empty texts.
    if (sourceTexts_[2] == first && sourceTexts_[3] == second)
        return false;
    sourceTexts_[2] = first;
    sourceTexts_[3] = second;
    return true;
}

void LogChannelInfo::buildFormatter()
{
    // The formatter does not follow formatText by itself, so call this after changing the text. A
    // new object is made because copies of the descriptor share the old one.
    if (formatText.empty())
        formatter.reset();
    else
        formatter = new UserFormatter(formatText);
}

// --- unit conversion of a channel

ChannelUnitConversion::ChannelUnitConversion(LogChannelBase* channel)
    : channel_(channel)
{
}

ChannelUnitConversion::~ChannelUnitConversion() = default;

UnitReference ChannelUnitConversion::channelUnits() const
{
    // Returned by value, since the descriptor behind units() may be released as soon as this call
    // ends.
    return channel_ ? channel_->info()->units() : UnitReference();
}

void ChannelUnitConversion::update(const UnitReference& target)
{
    if (!channel_)
        return;
    // Works on local copies, so a failed conversion cannot leave a half-changed pair; the earlier
    // values stay, at first 1 and 0. The result is a snapshot: call again when the channel's units
    // change.
    double scale = scale_;
    double offset = offset_;
    if (channelUnits().conversionTo(target, scale, offset)) {
        scale_ = scale;
        offset_ = offset;
    }
}

} // namespace zdm
