// The "Qb extended CAN" identifier: a 29-bit CAN identifier of priority (bits 26-28), parameter id
// (13-25), reserved field (8-12) and source id (0-7).
#pragma once

#include "editor/validate/validation_result.h"

#include <cstdint>

namespace editor {

class ExtendedIdQb
{
public:
    ExtendedIdQb() = default;

    /// The whole identifier; setting a value outside 0 to 0x1FFFFFFF raises the editor's assertion
    /// (which throws) and leaves the identifier unchanged.
    int GetExtId() const;
    void SetExtId(int extId);
    /// The fields; each setter checks its range the same way and changes only its own bits.
    int GetPriority() const;
    void SetPriority(int priority);
    int GetParamId() const;
    void SetParamId(int paramId);
    int GetSourceId() const;
    void SetSourceId(int sourceId);
    int GetReserved() const;
    void SetReserved(int reserved);

private:
    std::uint32_t mExtId = 0; ///< 29 bits used
};

bool IsValidExtId(unsigned long value);
bool IsValidPriority(unsigned long value);
bool IsValidParamId(unsigned long value);
bool IsValidReserved(unsigned long value);
bool IsValidSourceId(unsigned long value);

/// No error when the value is in range, else the code whose explanation names the range: priority
/// 146, parameter id 147, source id 148, reserved 149, extended id 150.
VValidationResult ValidateExtId(unsigned long value);
VValidationResult ValidatePriority(unsigned long value);
VValidationResult ValidateParamId(unsigned long value);
VValidationResult ValidateReserved(unsigned long value);
VValidationResult ValidateSourceId(unsigned long value);

} // namespace editor
