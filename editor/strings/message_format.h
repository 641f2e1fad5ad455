// printf-style trace texts of the string table ("ERROR: ... %d ... '%s' ..."), filled without printf:
// each conversion %d, %i, %u or %s takes the next argument's text, "%%" is one percent sign, anything
// else is copied as it stands. A text from a language module thus cannot misuse the arguments.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace editor {

/// One argument, kept as its text.
class MessageArg
{
public:
    MessageArg(const char* text)
        : mText(text ? text : "")
    {
    }
    MessageArg(std::string_view text)
        : mText(text)
    {
    }
    MessageArg(const std::string& text)
        : mText(text)
    {
    }
    MessageArg(int value)
        : mText(std::to_string(value))
    {
    }
    MessageArg(unsigned value)
        : mText(std::to_string(value))
    {
    }
    MessageArg(long value)
        : mText(std::to_string(value))
    {
    }
    const std::string& Text() const { return mText; }

private:
    std::string mText;
};

/// The format with its conversions replaced by the arguments in order; a conversion without an
/// argument left gives nothing.
std::string FormatMessageText(std::string_view format, std::initializer_list<MessageArg> args);

} // namespace editor
