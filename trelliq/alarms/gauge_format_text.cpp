// The format text of value gauges.
#include "trelliq/alarms/gauge_format_text.h"

#include <cmath>
#include <cstring>

#include "setupvocab/vocabulary.h"
#include "trelliq/gauges/gauge.h"
#include "trelliq/setup/setup_check_model.h"
#include "vork/base/format.h"

// Keeps a format text together with its parse and prints values through it. load takes the stored
// text as it is and leaves the parsing to the next parsed call, while setText parses first and
// refuses a bad text. Printing goes through parsed: for a time format, formatValue packs the
// seconds with packDuration and formatRaw hands the packed bits on as a double. text_ and parsed_
// must change together, or values would print in the old format.
GaugeFormatText::GaugeFormatText(Setup* context)
    : context_(context)
{
}

const DisplayFormat& GaugeFormatText::parsed()
{
    if (!parsed_)
        parsed_ = std::make_unique<DisplayFormat>(vork::toUtf8(text_), context_);
    return *parsed_;
}

DisplayFormat GaugeFormatText::parse(const vork::String& text) const
{
    return DisplayFormat(vork::toUtf8(text), context_);
}

vork::String GaugeFormatText::normalizedText()
{
    return isValid() ? text_ : vork::String();
}

void GaugeFormatText::load(SetupItem& gaugeItem)
{
    const vork::String stored = gaugeItem.getString(VID_FORMAT);
    if (stored == text_)
        return;
    text_ = stored;
    parsed_.reset();
}

bool GaugeFormatText::setText(const vork::String& text)
{
    if (text == text_)
        return false;
    // The candidate is parsed apart from the members, so a throw leaves the old text and its parse
    // in use.
    auto candidate = std::make_unique<DisplayFormat>(vork::toUtf8(text), context_);
    if (!candidate->isValid())
        throw PropertyError(
            vork::FormatArgs(vork::translate("Invalid Format String\n\n%0")).arg(candidate->errorText()).str());
    text_ = text;
    parsed_ = std::move(candidate);
    return true;
}

vork::String GaugeFormatText::formatValue(double value)
{
    DisplayFormat& format = const_cast<DisplayFormat&>(parsed());
    if (!format.isTime())
        return format.formatToString(value);
    return formatRaw(packDuration(value));
}

vork::String GaugeFormatText::formatRaw(std::uint64_t packed)
{
    DisplayFormat& format = const_cast<DisplayFormat&>(parsed());
    if (!format.isTime())
        return vork::translate("ERR");
    double bits = 0;
    // Copies the bit pattern, not the number: formatToString takes a double, and a cast would turn
    // the packed bytes into another value.
    std::memcpy(&bits, &packed, sizeof bits);
    return format.formatToString(bits);
}

void GaugeFormatText::check(SetupCheckModel& model, const SetupItemPtr& subject)
{
    if (text_.empty() || isValid())
        return;
    const vork::String& message = parsed().errorText();
    model.addError(message.empty() ? vork::translate("Invalid format text") : vork::translate("Format Text: ") + message,
        subject, false);
}

std::uint64_t GaugeFormatText::packDuration(double seconds)
{
    if (!(seconds >= 0.0))
        return 0;
    constexpr double kLastDay = 256.0 * 86400.0;
    std::uint64_t s = 0;
    std::uint64_t ms = 0;
    if (seconds >= kLastDay) {
        s = static_cast<std::uint64_t>(kLastDay) - 1;
        ms = 999;
    } else {
        s = static_cast<std::uint64_t>(seconds);
        ms = static_cast<std::uint64_t>(std::floor((seconds - static_cast<double>(s)) * 1000.0 + 0.5));
        if (ms >= 1000) {
            s += ms / 1000;
            ms %= 1000;
        }
        // Rounding can carry past the last day: 22118399.9996 s gives ms 1000, so s becomes
        // 22118400, whose 256 days would wrap to 0 in the day byte.
        if (s >= static_cast<std::uint64_t>(kLastDay)) {
            s = static_cast<std::uint64_t>(kLastDay) - 1;
            ms = 999;
        }
    }
    const std::uint8_t bytes[8] = {
        static_cast<std::uint8_t>((s / 60) % 60),
        static_cast<std::uint8_t>((s / 3600) % 24),
        static_cast<std::uint8_t>((ms / 10) % 100),
        static_cast<std::uint8_t>(s % 60),
        static_cast<std::uint8_t>(s / 86400),
        0,
        0,
        static_cast<std::uint8_t>(ms % 10),
    };
    std::uint64_t packed = 0;
    // Runs from byte 7 down so that byte 0 ends in the lowest eight bits. 3725.678 s has minutes
    // 2, hours 1, hundredths 67, seconds 5, days 0 and thousandths 8, which packs as
    // 0x0800000005430102.
    for (int i = 7; i >= 0; --i)
        packed = (packed << 8) | bytes[i];
    return packed;
}

SetupUndoScope beginGaugePropertyChange(Gauge& gauge)
{
    return SetupUndoScope(gauge.setup(), vork::translate("Gauge Property Change"));
}
