// What every display operation answers: Display::Error, a code with an optional message.
#pragma once

#include <cstdint>

#include "vork/base/string.h"

namespace Display {

enum ErrorCode : std::int32_t {
    Succeeded = 0,
    Aborted = 1,
    Failed = 2,
    DeviceReadError = 3,
    DeviceWriteError = 4,
    FileReadError = 5,
    FileWriteError = 6,
    NotOpen = 7,
    NoData = 8,
    NotSupported = 9,
};

struct Error
{
    std::int32_t code = Succeeded;
    vork::String message;

    bool ok() const { return code == Succeeded; }
    /// The translated text of the code ("Unknown error" for codes outside 0-9).
    vork::String codeText() const;
    /// The message when there is one, else the code's text.
    vork::String text() const;

    static Error failed(const vork::String& message) { return Error { Failed, message }; }
};

} // namespace Display
