// Value formatters: turn one channel value into the text that tables, cursors and tooltips show.
// Immutable after construction; shared between threads.
#pragma once

#include "trelliq/mathbase/user_format_text.h"
#include "vork/base/string.h"
#include "vork/signals/refcount.h"
#include "vork/value/number.h"

namespace zdm {

class Formatter : public vork::RCObject
{
public:
    virtual vork::String format(const vork::Number& value) const = 0;
};

/// A user's display format text, parsed once; a text that does not parse still formats (see
/// UserFormatText::format).
class UserFormatter : public Formatter
{
public:
    explicit UserFormatter(const vork::String& formatText);
    vork::String format(const vork::Number& value) const override;
    const UserFormatText& text() const { return text_; }

private:
    UserFormatText text_;
};

} // namespace zdm
