/*
 * Packs and unpacks the fields of an identifier held in one 32-bit word, through bit positions
 * that getters and setters share. Setters assert the range first and then replace only their own
 * bits, so the stored word stays within 29 bits. The free functions check plain numbers without an
 * object, and their Validate forms turn a failed check into an error code.
 */
#include "editor/utilities/extended_id_qb.h"

#include "editor/shell/assertion.h"

namespace editor {

namespace {

constexpr char kSourcePath[] = "utilities\\ExtendedIdQb";

struct Field
{
    unsigned lowBit;
    unsigned width;
};
// The fields adjoin without gap or overlap: 3 + 13 + 5 + 8 = 29 bits. 0x18ABCD12 splits into
// priority 6, parameter id 1374, reserved 13 and source id 18.
constexpr Field kPriority { 26, 3 };
constexpr Field kParamId { 13, 13 };
constexpr Field kReserved { 8, 5 };
constexpr Field kSourceId { 0, 8 };

constexpr std::uint32_t mask(Field f)
{
    // For kReserved this is 31 shifted up by 8, or 0x1F00.
    return ((1u << f.width) - 1u) << f.lowBit;
}

int get(std::uint32_t id, Field f)
{
    return static_cast<int>((id & mask(f)) >> f.lowBit);
}

void set(std::uint32_t& id, Field f, int value)
{
    // Clears the field, then inserts the value cut to the field's width, so neighbouring bits
    // cannot change.
    id = (id & ~mask(f)) | ((static_cast<std::uint32_t>(value) << f.lowBit) & mask(f));
}

VValidationResult check(bool valid, std::int32_t code)
{
    return VValidationResult(valid ? VValidationResult::Info_Ok : code);
}

} // namespace

int ExtendedIdQb::GetExtId() const
{
    return static_cast<int>(mExtId);
}

void ExtendedIdQb::SetExtId(int extId)
{
    // The lower bound is tested while the value is still signed; after the cast a negative number
    // would be a large positive one.
    SgbAssert(0 <= extId, "cMinExtId <= extId", kSourcePath, 194);
    SgbAssert(extId <= 0x1FFFFFFF, "extId <= cMaxExtId", kSourcePath, 195);
    mExtId = static_cast<std::uint32_t>(extId) & 0x1FFFFFFFu;
}

int ExtendedIdQb::GetPriority() const
{
    // Holds after any setter, since SetExtId and the field setters both stay below bit 29.
    SgbAssert(IsValidExtId(mExtId), "IsValidExtId( mExtId.to_ulong() )", kSourcePath, 37);
    return get(mExtId, kPriority);
}

void ExtendedIdQb::SetPriority(int priority)
{
    SgbAssert(0 <= priority, "cMinPrio <= nPrio", kSourcePath, 53);
    SgbAssert(priority <= 7, "nPrio <= cMaxPrio", kSourcePath, 54);
    set(mExtId, kPriority, priority);
}

int ExtendedIdQb::GetParamId() const
{
    return get(mExtId, kParamId);
}

void ExtendedIdQb::SetParamId(int paramId)
{
    SgbAssert(0 <= paramId, "cMinParamId <= nParamId", kSourcePath, 90);
    SgbAssert(paramId <= 8191, "nParamId <= cMaxQbExtendedParamId", kSourcePath, 91);
    set(mExtId, kParamId, paramId);
}

int ExtendedIdQb::GetSourceId() const
{
    return get(mExtId, kSourceId);
}

void ExtendedIdQb::SetSourceId(int sourceId)
{
    SgbAssert(0 <= sourceId, "cMinSourceId <= nSourceId", kSourcePath, 135);
    SgbAssert(sourceId <= 255, "nSourceId <= cMaxSourceId", kSourcePath, 136);
    set(mExtId, kSourceId, sourceId);
}

int ExtendedIdQb::GetReserved() const
{
    return get(mExtId, kReserved);
}

void ExtendedIdQb::SetReserved(int reserved)
{
    SgbAssert(0 <= reserved, "cMinReservedVal <= nReserved", kSourcePath, 172);
    SgbAssert(reserved <= 31, "nReserved <= cMaxReservedVal", kSourcePath, 173);
    set(mExtId, kReserved, reserved);
}

// No lower bound is needed in these checks: a negative number converted to unsigned long becomes
// huge and fails the upper one.
bool IsValidExtId(unsigned long value)
{
    return value < 0x20000000ul;
}

bool IsValidPriority(unsigned long value)
{
    return value < 8;
}

bool IsValidParamId(unsigned long value)
{
    return value < 8192;
}

bool IsValidReserved(unsigned long value)
{
    return value < 32;
}

bool IsValidSourceId(unsigned long value)
{
    return value < 256;
}

VValidationResult ValidateExtId(unsigned long value)
{
    return check(IsValidExtId(value), 150);
}

VValidationResult ValidatePriority(unsigned long value)
{
    return check(IsValidPriority(value), 146);
}

VValidationResult ValidateParamId(unsigned long value)
{
    return check(IsValidParamId(value), 147);
}

VValidationResult ValidateReserved(unsigned long value)
{
    return check(IsValidReserved(value), 149);
}

VValidationResult ValidateSourceId(unsigned long value)
{
    return check(IsValidSourceId(value), 148);
}

} // namespace editor
