#include "editor/strings/message_format.h"

namespace editor {

std::string FormatMessageText(std::string_view format, std::initializer_list<MessageArg> args)
{
    std::string text;
    auto next = args.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c != '%' || i + 1 == format.size()) {
            text += c;
            continue;
        }
        const char conversion = format[i + 1];
        if (conversion == '%') {
            text += '%';
            ++i;
        } else if (conversion == 'd' || conversion == 'i' || conversion == 'u' || conversion == 's') {
            if (next != args.end())
                text += (next++)->Text();
            ++i;
        } else {
            text += c;
        }
    }
    return text;
}

} // namespace editor
