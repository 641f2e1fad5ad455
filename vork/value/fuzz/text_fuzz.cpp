// Fuzz target: any bytes as the number, date, time and UUID texts that users and files give. Each
// reader answers or reports failure (a flag or the library's conversion exception), never crashes
// or overflows; a UUID that reads writes a text that reads back to it.
#include "vork/base/exception.h"
#include "vork/base/string.h"
#include "vork/sys/uuid.h"
#include "vork/value/datetime.h"
#include "vork/value/number.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

template <class Read>
void tryRead(Read read)
{
    try {
        read();
    } catch (const vork::Exception&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string narrow(reinterpret_cast<const char*>(data), size);
    const vork::String text = vork::String::fromUtf8(narrow.data(), narrow.size());

    for (int base : {0, 2, 8, 10, 16, 36}) {
        bool ok = false;
        tryRead([&] { text.toInt(&ok, base); });
        tryRead([&] { text.toUInt(&ok, base); });
        tryRead([&] { text.toInt64(&ok, base); });
        tryRead([&] { text.toUInt64(&ok, base); });
    }
    bool ok = false;
    tryRead([&] { text.toFloat(&ok); });
    tryRead([&] { text.toDouble(&ok); });
    tryRead([&] { text.toBool(&ok); });
    tryRead([&] { text.parseBool(&ok); });

    tryRead([&] { vork::Number::fromString(text).toString(); });
    for (std::uint32_t code : {vork::Number::U8, vork::Number::U24, vork::Number::U64, vork::Number::Boolean,
             vork::Number::Packed16, vork::Number::Packed32, vork::Number::Float, vork::Number::Double,
             vork::Number::S16, vork::Number::S64}) {
        tryRead([&] { vork::Number::parseAs(text, code, &ok).toString(); });
    }

    tryRead([&] { vork::DateTime::parseDayMonthYear(text, ok); });
    tryRead([&] { vork::DateTime::parseMonthDayYear(text, ok); });
    tryRead([&] { vork::DateTime::parseTimeString(text, ok); });

    vork::Uuid id;
    if (vork::Uuid::parse(id, narrow)) {
        vork::Uuid back;
        if (!vork::Uuid::parse(back, vork::uuidToString(id)) || back != id)
            __builtin_trap();
    }
    vork::Uuid wide;
    vork::Uuid::parse(wide, text);
    return 0;
}
