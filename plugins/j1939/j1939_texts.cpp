/*
 * Supplies the plug-in's texts by number. Text asks the installed lookup first and falls back to
 * the built-in English table, so a translation may cover just some of the ids. FormatText fills
 * arguments into what Text returns. The lookup is a single shared object without locking, so
 * replacing it must not overlap with reading texts on another thread.
 */
#include "plugins/j1939/j1939_texts.h"

#include "platform/ui/ui.h"

#include <map>
#include <utility>

namespace j1939 {

namespace {

const std::map<int, const char*>& englishTexts()
{
    // Built on the first call and kept from then on. The ids are the contract with a language
    // module, which is asked for the same numbers. Texts 1000 and 1001 are also compared with
    // typed addresses in ReadAddressText, so rewording them changes what a user can type.
    static const std::map<int, const char*> texts = {
        {1000, "* (Null Address)"},
        {1001, "All"},
        {1002, "Message"},
        {1003, "PGN"},
        {1004, "Source"},
        {1005, "Destination"},
        {1006, "Priority"},
        {1007, "To switch on J1939 support please insert network attribute 'ProtocolType' and set value to 'J1939'. "
               "Then save and reload file."},
        {1008, "There is no other receiver specified for this message. Therefore the destination address of the message can be set to NULL (0xFE). Set destintaion address to NULL?"},
        {1009, "There is no other receiver or sender specified for this message. Therefore source and destination address of the message can be set to NULL (0xFE). Set both addresses to NULL?"},
        {1011, "There is no other sender specified for this message. Therefore the source address of the message can be set to NULL (0xFE). Set source address to NULL?"},
        {1013, "Remove J1939 Mapped Tx Message"},
        {1014, "Remove J1939 Mapped Rx Message"},
        {1015, "Database is write-protected.\n\nNo changes can be made."},
        {2000, "General J1939 plugin error."},
        {2001, "Cannot get node add address because node attribute \"NmStationAddress\" is not found."},
        {2002, "Message ID '%s' is already used by message '%s'. Cannot create new message."},
        {2003, "Message ID '%s' is already used by message '%s'. Cannot assign new messsge ID."},
        {2004, "Message ID '%s' is already used by message '%s'. Please use another ID."},
        {2005, "Message ID '%s' is already used by message '%s'. Message ID of '%s' cannot be changed."},
        {2006, "For compability reasons the message name must not be longer than 32 characters. Please enter a shorter message name."},
        {2007, "The message name '%s' is already used by another message. Please enter another message name."},
        {2008, "Please enter a message name."},
        {2009, "The message name has to begin with an alpha character or an underline (\"_\")."},
        {2010, "Source address of the message is invalid (value 255). It is reseted to address 0 in the dialog. "},
        {2011, "For compability reasons the node name must not be longer than 32 characters. Please enter a shorter node name."},
        {2012, "The node name '%s' is already used by another node. Please enter another node name."},
        {2013, "Please enter a node name."},
        {2014, "The node name has to begin with an alpha character or an underline (\"_\")."},
        {2015, "The node address '%s' is already used by another node. Please enter another node address."},
        {2016, "Please enter a valid node address."},
        {3001, "Edit J1939 Properties..."},
        {3002, "Please enter a value between %s and %s."},
        {3003, "To open the J1939 properties dialog please set type of message to 'J1939 PG (ext.)'."},
        {3004, "To open the J1939 properties dialog please set type of message to 'J1939 PG'."},
        {3106, "Copy"},
        {4000, "Update J1939 message addresses"},
        {6000, "Create environment variables for Tx/Rx signals..."},
        {6004, "Failed to create attribute defintion \"%s\"."},
        {6005, "Failed to create environment variable \"%s\"."},
        {6006, "Mapped Signals"},
        {6007, "Environment Variables to create"},
    };
    return texts;
}

TextLookup& textLookup()
{
    // A function-local static exists from its first use on, whichever function asks first; it
    // starts empty, which means no lookup.
    static TextLookup lookup;
    return lookup;
}

} // namespace

std::string EnglishText(int id)
{
    const auto& texts = englishTexts();
    const auto found = texts.find(id);
    // The empty text for an unknown id gives no other sign of a missing entry.
    return found == texts.end() ? std::string() : std::string(found->second);
}

std::string Text(int id)
{
    // An empty std::function tests false and is skipped. A lookup has to return nullopt to reach
    // the English text; an empty string would be returned as it is.
    if (const TextLookup& lookup = textLookup())
        if (std::optional<std::string> text = lookup(id))
            return *text;
    return EnglishText(id);
}

void SetTextLookup(TextLookup lookup)
{
    // The previous lookup is destroyed here with all it captured, so a lookup must not call this
    // while it is running.
    textLookup() = std::move(lookup);
}

// Works on the pattern once from left to right, so a "%s" inside an argument is inserted
// literally. With text 3002 and the arguments "0" and "7" the result is "Please enter a value
// between 0 and 7."
std::string FormatText(int id, std::initializer_list<std::string> arguments)
{
    const std::string pattern = Text(id);
    std::string result;
    auto argument = arguments.begin();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 's') {
            // A placeholder without an argument left vanishes from the result, and surplus
            // arguments are ignored. Translations must keep the placeholders in the English order,
            // since they carry no numbers.
            if (argument != arguments.end())
                result += *argument++;
            ++i;
        } else {
            // Any other percent sign is plain text, including one at the very end of the pattern.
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
