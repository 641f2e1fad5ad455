#include "plugins/j1939/j1939_texts.h"

#include "platform/ui/ui.h"

#include <map>
#include <utility>

namespace j1939 {

namespace {

const std::map<int, const char*>& englishTexts()
{
    static const std::map<int, const char*> texts = {
        {1001, "All"},
        {1003, "PGN"},
        {1004, "Source"},
        {1005, "Destination"},
        {1006, "Priority"},
        {1007, "To switch on J1939 support please insert network attribute 'ProtocolType' and set value to 'J1939'. "
               "Then save and reload file."},
        {1015, "Database is write-protected.\n\nNo changes can be made."},
        {2000, "General J1939 plugin error."},
        {2001, "Cannot get node add address because node attribute \"NmStationAddress\" is not found."},
        {2002, "Message ID '%s' is already used by message '%s'. Cannot create new message."},
        {2003, "Message ID '%s' is already used by message '%s'. Cannot assign new messsge ID."},
        {2005, "Message ID '%s' is already used by message '%s'. Message ID of '%s' cannot be changed."},
        {3001, "Edit J1939 Properties..."},
        {3106, "Copy"},
        {4000, "Update J1939 message addresses"},
        {6000, "Create environment variables for Tx/Rx signals..."},
        {6004, "Failed to create attribute defintion \"%s\"."},
        {6005, "Failed to create environment variable \"%s\"."},
    };
    return texts;
}

TextLookup& textLookup()
{
    static TextLookup lookup;
    return lookup;
}

} // namespace

std::string EnglishText(int id)
{
    const auto& texts = englishTexts();
    const auto found = texts.find(id);
    return found == texts.end() ? std::string() : std::string(found->second);
}

std::string Text(int id)
{
    if (const TextLookup& lookup = textLookup())
        if (std::optional<std::string> text = lookup(id))
            return *text;
    return EnglishText(id);
}

void SetTextLookup(TextLookup lookup)
{
    textLookup() = std::move(lookup);
}

std::string FormatText(int id, std::initializer_list<std::string> arguments)
{
    const std::string pattern = Text(id);
    std::string result;
    auto argument = arguments.begin();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 's') {
            if (argument != arguments.end())
                result += *argument++;
            ++i;
        } else {
            result += pattern[i];
        }
    }
    return result;
}

void Report(const std::string& text)
{
    platform::ui::messageBox(text, {}, platform::ui::MB_OK);
}

} // namespace j1939
