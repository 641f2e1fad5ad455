#include "trelliq/devices/display_driver.h"

#include "vork/base/format.h"

namespace Display {

vork::String Error::codeText() const
{
    static const char* const texts[] = { "Succeeded", "Aborted", "Failed", "Error reading from device",
        "Error writing to device", "Error reading from file", "Error writing to file", "Driver is not open",
        "No data to download", "Not supported" };
    if (code < 0 || code > NotSupported)
        return vork::translate("Unknown error");
    return vork::translate(texts[code]);
}

vork::String Error::text() const
{
    return message.empty() ? codeText() : message;
}

} // namespace Display
