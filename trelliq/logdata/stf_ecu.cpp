// ECU identity, addresses and the calibration kept in a native log, and the log file's ECU link.
#include "trelliq/logdata/stf_ecu.h"

#include <mutex>
#include <stdexcept>

#include "platform/codepage/codepage.h"
#include "trelliq/logdata/stf_file.h"
#include "setupvocab/vocabulary.h"
#include "vork/base/format.h"
#include "vork/crypto/blowfish.h"
#include "vork/crypto/compression.h"

namespace zdm::stf {

namespace {

// Guards the resolver and the calibration key, which any thread may set or read.
std::mutex gEcuLock;
EcuResolver gResolver;
std::string gCalibrationKey;

// Start value of a range that lies nowhere in memory; rangesOverlap() refuses to match it.
constexpr std::uint32_t kNoPlace = 0xFFFFFFFFu;
constexpr std::uint32_t kVisible = 1u << 14;

// Reads digits of either case, four bits each: "1F" gives 1, then 31. Length is not checked here:
// empty text gives 0 and true, and digits beyond eight push the first ones out, so fromParamText()
// accepts only fixed lengths.
bool parseHex(const vork::String& text, std::uint32_t& value)
{
    value = 0;
    for (wxUniChar c : text) {
        const auto code = static_cast<std::uint32_t>(c.GetValue());
        std::uint32_t digit = 0;
        if (code >= '0' && code <= '9')
            digit = code - '0';
        else if (code >= 'a' && code <= 'f')
            digit = code - 'a' + 10;
        else if (code >= 'A' && code <= 'F')
            digit = code - 'A' + 10;
        else
            return false;
        value = value << 4 | digit;
    }
    return true;
}

} // namespace

// --- addresses

EcuAddress EcuAddress::fromWord(std::uint16_t word)
{
    EcuAddress address;
    // Words from 0x7F00 up are packed: the low byte is the offset, and kind 65 is bit 6 plus size
    // code 1. 0x7F12 gives offset 0x12 and kind 65.
    if (word > 32511) {
        address.offset = word & 0xFFu;
        address.kind = 65;
    } else {
        address.offset = word & 0x1FFFu;
        // Bit 13 selects size code 2 over 1, and only the word 0 gets no size: 0x2010 gives offset
        // 0x10 and kind 2, 0x0345 gives offset 0x345 and kind 1.
        address.kind = word == 0 ? 0 : (word & 0x2000u) != 0 ? 2 : 1;
    }
    return address;
}

bool EcuAddress::fromParamText(const vork::String& digits, EcuAddress& out)
{
    std::uint32_t v = 0;
    if (!parseHex(digits, v))
        return false;
    EcuAddress address;
    switch (digits.length()) {
    case 4:
        address = fromWord(static_cast<std::uint16_t>(v));
        break;
    case 6:
        address.offset = v & 0xFFFFu;
        // The top byte supplies the kind: its low three bits are the size code and its high three
        // bits move down to bits 3 to 5, while the two between are dropped. "421234" has top byte
        // 0x42, giving kind 18 (2 << 3 | 2) and offset 0x1234.
        address.kind = static_cast<std::uint8_t>(((v >> 21) & 7) << 3 | ((v >> 16) & 7));
        break;
    case 8:
        address.offset = v & 0xFFFFFFu;
        // The same split as for six digits, one byte higher, which leaves 24 bits for the offset.
        address.kind = static_cast<std::uint8_t>(((v >> 29) & 7) << 3 | ((v >> 24) & 7));
        break;
    default:
        return false;
    }
    // Refuses a zero size code, such as the one from "0000", which would make an empty range.
    // Packed kind 65 passes, since its size code is 1. The result is built in a local, so out is
    // unchanged on failure.
    if ((address.kind & 7) == 0)
        return false;
    out = address;
    return true;
}

EcuAddress::Range EcuAddress::range() const
{
    Range r;
    // Packed values are tested first, because their offset is no memory position and must not be
    // compared with one.
    if ((kind & 0x40) != 0) {
        r.start = kNoPlace;
        r.length = 1;
        return r;
    }
    const unsigned k = kind & 7u;
    r.start = offset;
    // Codes 1 to 4 are the length itself; above that it doubles: 5 gives 8, 6 gives 16, 7 gives
    // 32.
    r.length = k < 5 ? k : 1u << (k - 2);
    return r;
}

bool rangesOverlap(const EcuAddress::Range& a, const EcuAddress::Range& b)
{
    // Empty ranges must be refused before the last positions are computed, because start + 0 - 1
    // would point before the range, or wrap when start is 0.
    if (a.page != b.page || a.length == 0 || b.length == 0 || a.start == kNoPlace || b.start == kNoPlace)
        return false;
    const std::uint32_t aLast = a.start + a.length - 1;
    const std::uint32_t bLast = b.start + b.length - 1;
    // Both ends are inclusive. A range at 0x10 of length 4 ends at 0x13, so it overlaps one
    // starting at 0x13 but not one starting at 0x14.
    return a.start <= bLast && b.start <= aLast;
}

// --- settings

EcuDescriptionLink::~EcuDescriptionLink() = default;

void setEcuResolver(EcuResolver resolver)
{
    std::lock_guard<std::mutex> guard(gEcuLock);
    // Affects later lookups only; links already handed out stay with their holders.
    gResolver = std::move(resolver);
}

EcuDescriptionLinkPtr resolveEcuDescription(const vorkcom::EcuIdentity& identity)
{
    EcuResolver resolver;
    {
        std::lock_guard<std::mutex> guard(gEcuLock);
        // Copied under the lock and called after it is released, so a slow resolver blocks nobody
        // and one that calls back into these functions does not deadlock on the non-recursive
        // mutex.
        resolver = gResolver;
    }
    return resolver ? resolver(identity) : nullptr;
}

void setCalibrationKey(const std::string& key)
{
    std::lock_guard<std::mutex> guard(gEcuLock);
    gCalibrationKey = key;
}

std::string calibrationKey()
{
    std::lock_guard<std::mutex> guard(gEcuLock);
    return gCalibrationKey;
}

bool isValidEcuIdentity(const vorkcom::EcuIdentity& identity)
{
    return !vorkcom::nameOf(identity).empty();
}

// --- identity and calibration

vorkcom::EcuIdentity readEcuIdentity(StoreItem* item)
{
    vorkcom::EcuIdentity identity;
    if (item == nullptr)
        return identity;
    if (CBX_valueHandle(item, VID_LONG_VARSTR) != nullptr)
        identity.fromJsonText(readNarrowText(item, VID_LONG_VARSTR));
    // A JSON text that yields nothing falls through to the older pair of values.
    if (!identity.empty())
        return identity;
    identity.setText("Name", readNarrowText(item, VID_NAME));
    constexpr std::size_t versionLimit = 5;
    const std::uint32_t size = CBX_getValueSize(item, VID_VERSION);
    std::string versionBytes;
    if (size > 0) {
        std::vector<char> bytes(size);
        // A read that returns another size leaves the version empty. Otherwise the text ends at
        // the first zero byte or after five bytes, so "AB12345" becomes "AB123".
        if (CBX_getValue(item, VID_VERSION, bytes.data(), size) == size) {
            for (std::size_t i = 0; i < std::min<std::size_t>(size, versionLimit) && bytes[i] != 0; ++i)
                versionBytes += bytes[i];
        }
    }
    // The stored bytes are in the ANSI code page and are passed on as UTF-8, by way of wide
    // characters.
    const std::wstring wide = platform::codepage::toWide(platform::codepage::ansi, versionBytes);
    identity.setText("Version", platform::codepage::fromWide(platform::codepage::utf8, wide));
    identity.setText("DefinitionType", "qin");
    return identity;
}

bool loadStoredCalibration(StoreSession* session, EcuDescriptionLink& description, vork::String& error)
{
    // Cleared first, so callers can tell a log without a calibration (false, empty text) from one
    // whose calibration failed to load (false, with a reason).
    error.clear();
    StoreItem* region = session ? CBX_getItem(CBX_getRoot(session), TID_REGION, 0) : nullptr;
    if (region == nullptr)
        return false;
    const auto stated = readFixed<std::uint32_t>(region, VID_DATA_SIZE);
    if (!stated)
        return false;
    // Never trust the stated size beyond what is stored, nor read more than it into the buffer.
    if (CBX_getValueSize(region, VID_DATA) < *stated) {
        error = vork::translate("The calibration data in the log is shorter than its stated size.");
        return false;
    }
    std::vector<std::uint8_t> buffer(*stated);
    if (!buffer.empty()) {
        const std::uint32_t got = CBX_getValue(region, VID_DATA, buffer.data(), *stated);
        if (got > *stated) {
            error = vork::translate("The calibration data in the log is longer than its stated size.");
            return false;
        }
        if (got != *stated) {
            error = vork::translate("The calibration data in the log cannot be read.");
            return false;
        }
    }
    // Looked up only after the region has been read, so a log that holds no calibration does not
    // report a missing key.
    const std::string key = calibrationKey();
    if (key.empty()) {
        error = vork::translate("No key is set for the calibration data kept in logs.");
        return false;
    }
    try {
        // Deciphers in place and must come before inflating, since the stored bytes were
        // compressed first and enciphered afterwards.
        vork::Blowfish(key.data(), key.size()).decrypt(buffer.data(), buffer.size());
    } catch (const std::length_error& e) {
        error = vork::String(e.what());
        return false;
    } catch (const std::invalid_argument&) {
        error = vork::translate("The key for the calibration data kept in logs is not usable.");
        return false;
    }
    std::vector<std::uint8_t> inflated;
    if (!vork::inflateBuffer(buffer.data(), buffer.size(), inflated)) {
        error = vork::translate("The calibration data in the log is damaged.");
        return false;
    }
    return description.attachCalibration(inflated, error);
}

// --- the log file's side

void File::linkEcu()
{
    // All three results are reset before the identity is checked, so linking again with an
    // unusable identity leaves nothing of the previous ECU behind.
    ecuDescription.reset();
    hasEcuCalibration = false;
    ecuCalibrationError.clear();
    if (!isValidEcuIdentity(ecuIdentity))
        return;
    ecuDescription = resolveEcuDescription(ecuIdentity);
    // A calibration that fails to load does not undo the link: the description stays set and the
    // reason is kept in ecuCalibrationError.
    if (ecuDescription)
        hasEcuCalibration = loadStoredCalibration(session(), *ecuDescription, ecuCalibrationError);
}

// Makes one child channel for each described object that shares memory with the parameter's
// address, and returns true if there was at least one. It appends to outputs and sensors, so a
// caller must not hold iterators into them across the call. A packed address has no place and
// therefore yields none.
bool File::generateEcuOutputs(Output& param, const vork::String& digits)
{
    EcuAddress address;
    if (!ecuDescription || !EcuAddress::fromParamText(digits, address))
        return false;
    const EcuAddress::Range range = address.range();
    const LogChannelInfoPtr& paramInfo = param.info();
    bool made = false;
    for (const EcuObjectInfo& object : ecuDescription->objects()) {
        if (!rangesOverlap(object.range, range))
            continue;
        OutputPtr output(new Output());
        LogChannelInfo& info = *output->info();
        // Copies the parameter's settings first; the assignments below then replace what must
        // differ, so they have to follow it.
        info.copyFrom(*paramInfo, 1);
        // A channel of its own that has no item in the file.
        info.guid = vork::Uuid(true);
        info.bookmark = -1;
        info.position = -1;
        paramInfo->appendChild(output->info());
        output->setInput(&param);
        info.setParent(paramInfo);
        info.setFlag(kVisible, true);
        info.name = object.name;
        // Without a unit of its own, the object keeps the one copied from the parameter.
        if (!object.unit.empty()) {
            UnitReference unit;
            unit.key = object.unit;
            unit.normalize();
            info.setBaseUnits(unit);
        }
        // The offset counts from the object's start and can be negative: a parameter at 0x104 in
        // an object at 0x100 gives 4, and one at 0x100 touching an object at 0x102 gives -2.
        const EcuValueStorage storage { static_cast<std::int32_t>(range.start - object.range.start),
            static_cast<std::int32_t>(range.length) };
        vork::RCPtr<LogSensorInfo> sensor(new LogSensorInfo(storage, object.sensor));
        sensor->name += " Generated Scalar";
        info.sensor = sensor;
        outputs.push_back(output);
        // The same sensor object is shared by the channel's info and the file's sensor list.
        sensors.push_back(sensor);
        made = true;
    }
    return made;
}

// The error pointer may be null, so it is tested before each message is written.
bool File::loadCalibration(vork::String* error)
{
    if (!session()) {
        if (error)
            *error = vork::translate("Log file does not appear to be open.");
        return false;
    }
    if (ecuIdentity.empty()) {
        if (error)
            *error = vork::translate("The log file deos not appear to be an ECU log or does not specify the ECU type.");
        return false;
    }
    // The request asks for the installed description and then ends without a calibration.
    resolveEcuDescription(ecuIdentity).reset();
    if (error)
        *error = vork::translate("Failed to load calibration data.");
    return false;
}

} // namespace zdm::stf
