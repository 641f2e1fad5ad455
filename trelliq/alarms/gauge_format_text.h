// GaugeFormatText: the format text (VID_FORMAT) through which a value-showing gauge prints its
// channel value, parsed once and kept until the text changes; and the undo macro that the gauges'
// property setters open around a change.
#pragma once

#include <cstdint>
#include <memory>

#include "trelliq/setup/display_format.h"
#include "trelliq/setup/setup_node.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "vork/base/string.h"

class Gauge;
class Setup;
class SetupCheckModel;

class GaugeFormatText
{
public:
    /// The setup serves the parser as its unit context; not owned, may be null.
    explicit GaugeFormatText(Setup* context);

    const vork::String& text() const { return text_; }
    /// The parsed text, parsed on the first call after a change.
    const DisplayFormat& parsed();
    /// A text parsed on its own; nothing is kept.
    DisplayFormat parse(const vork::String& text) const;
    bool isValid() { return parsed().isValid(); }
    bool isTimeFormat() { return parsed().isTime(); }
    /// The kept text when it parses; empty otherwise.
    vork::String normalizedText();

    /// Takes the item's VID_FORMAT; an unchanged text keeps the parse.
    void load(SetupItem& gaugeItem);
    /// False for the current text. A text that does not parse throws PropertyError "Invalid Format
    /// String\n\n%0" (the parser's message) and changes nothing.
    bool setText(const vork::String& text);

    /// A time format takes the value as a duration in seconds (packDuration).
    vork::String formatValue(double value);
    /// A packed time value; "ERR" for any other kind.
    vork::String formatRaw(std::uint64_t packed);
    /// An error "Format Text: ..." for a text that does not parse; nothing for an empty text.
    void check(SetupCheckModel& model, const SetupItemPtr& subject);

    /// The packed time record of a duration: byte 0 minutes, 1 hours, 2 hundredths, 3 seconds, 4
    /// days, 7 thousandths, 5 and 6 zero. Milliseconds are rounded and carried (1.9996 s is 2 s);
    /// a negative duration (or NaN) packs as 0, one of 256 days or more as the largest record.
    static std::uint64_t packDuration(double seconds);

private:
    Setup* context_;
    vork::String text_;
    std::unique_ptr<DisplayFormat> parsed_;
};

/// The undo macro "Gauge Property Change" on the gauge's setup; it closes when destroyed.
SetupUndoScope beginGaugePropertyChange(Gauge& gauge);
