/*
 * Turns line-based menu and accelerator text into item trees and key tables, and maps command ids
 * to and from a shifted id range. Both parsers pull trimmed statement lines from one reader, split
 * off words from the left and check each piece, so the first malformed line ends the parse with an
 * exception carrying its line number. The two loaders fetch the text by numeric id and pass it to
 * these parsers; an absent resource gives an empty optional, while a syntax error still throws.
 */
#include "mfc/menu_resource.h"

#include "platform/resource/resource_table.h"

#include <cctype>

namespace editor {

ResourceSyntaxError::ResourceSyntaxError(int line, const std::string& what)
    : std::runtime_error("line " + std::to_string(line) + ": " + what)
    , mLine(line)
{
}

namespace {

// Holds only a view of the text, and the lines it hands out are views into it as well, so the text
// must outlive the reader and every line taken from it.
class MenuLineReader
{
public:
    explicit MenuLineReader(std::string_view text)
        : mText(text)
    {
    }

    /// The next statement line, trimmed; false at the end.
    bool Next(std::string_view& line)
    {
        while (mPos < mText.size()) {
            const std::size_t end = std::min(mText.find('\n', mPos), mText.size());
            std::string_view raw = mText.substr(mPos, end - mPos);
            // Steps over the newline. On a last line without one this goes one past the size,
            // which the loop condition treats as the end.
            mPos = end + 1;
            // Counted before blank and ';' lines are skipped, so Line() matches the position in
            // the source text and not the number of statements.
            ++mLine;
            while (!raw.empty() && std::isspace(static_cast<unsigned char>(raw.front())))
                raw.remove_prefix(1);
            while (!raw.empty() && std::isspace(static_cast<unsigned char>(raw.back())))
                raw.remove_suffix(1);
            if (raw.empty() || raw.front() == ';')
                continue;
            line = raw;
            return true;
        }
        return false;
    }
    int Line() const { return mLine; }

private:
    std::string_view mText;
    std::size_t mPos = 0;
    int mLine = 0;
};

// Cuts the first word off rest and leaves rest at the start of the next one, or empty. Only spaces
// separate words, so a tab inside a line stays part of a word. An empty rest gives an empty word.
std::string_view TakeWord(std::string_view& rest)
{
    while (!rest.empty() && rest.front() == ' ')
        rest.remove_prefix(1);
    std::size_t n = 0;
    while (n < rest.size() && rest[n] != ' ')
        ++n;
    std::string_view word = rest.substr(0, n);
    rest.remove_prefix(n);
    while (!rest.empty() && rest.front() == ' ')
        rest.remove_prefix(1);
    return word;
}

unsigned ParseCommandId(std::string_view word, int line)
{
    if (word.empty())
        throw ResourceSyntaxError(line, "command id expected");
    unsigned value = 0;
    for (char c : word) {
        if (c < '0' || c > '9')
            throw ResourceSyntaxError(line, "bad command id '" + std::string(word) + "'");
        value = value * 10 + static_cast<unsigned>(c - '0');
        // Tested after each digit, so a long number throws before the unsigned value can wrap:
        // 65535 passes, 65536 throws at its last digit.
        if (value > 0xFFFF)
            throw ResourceSyntaxError(line, "command id out of range");
    }
    return value;
}

std::string ParseQuoted(std::string_view rest, int line)
{
    // The size test refuses a lone quote, which would otherwise count as both the opening and the
    // closing one.
    if (rest.size() < 2 || rest.front() != '"' || rest.back() != '"')
        throw ResourceSyntaxError(line, "quoted text expected");
    rest = rest.substr(1, rest.size() - 2);
    std::string text;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        char c = rest[i];
        if (c == '\\') {
            // The closing quote is already cut off, so a backslash right before it has nothing
            // left to escape and throws here.
            if (++i == rest.size())
                throw ResourceSyntaxError(line, "escape at the end of the text");
            switch (rest[i]) {
            case 't': c = '\t'; break;
            case 'n': c = '\n'; break;
            case '"': c = '"'; break;
            case '\\': c = '\\'; break;
            default: throw ResourceSyntaxError(line, "unknown escape");
            }
        } else if (c == '"') {
            throw ResourceSyntaxError(line, "unescaped quote");
        }
        text += c;
    }
    return text;
}

// Reads one menu level. Nested levels share the reader: the inner call consumes lines up to its
// own END, and the outer loop goes on with the line after it. The end of the text is a normal
// finish only at the top level.
void ParseMenuItems(MenuLineReader& reader, std::vector<CMenuItem>& items, bool nested)
{
    std::string_view line;
    while (reader.Next(line)) {
        std::string_view rest = line;
        const std::string_view keyword = TakeWord(rest);
        if (keyword == "END") {
            if (!nested)
                throw ResourceSyntaxError(reader.Line(), "END without POPUP");
            return;
        }
        CMenuItem item;
        if (keyword == "POPUP") {
            item.popup = true;
            item.text = ParseQuoted(rest, reader.Line());
            ParseMenuItems(reader, item.items, true);
        } else if (keyword == "MENUITEM") {
            item.id = ParseCommandId(TakeWord(rest), reader.Line());
            constexpr std::string_view kChecked = " CHECKED";
            // The flag is cut from the end before the quotes are checked, because ParseQuoted
            // needs the closing quote last: '"Grid" CHECKED' becomes '"Grid"'. A caption that
            // itself ends in CHECKED is not affected, as its line ends with a quote.
            if (rest.size() > kChecked.size() && rest.substr(rest.size() - kChecked.size()) == kChecked) {
                item.checkable = true;
                rest.remove_suffix(kChecked.size());
            }
            item.text = ParseQuoted(rest, reader.Line());
        } else if (keyword == "SEPARATOR") {
            if (!rest.empty())
                throw ResourceSyntaxError(reader.Line(), "text after SEPARATOR");
            item.separator = true;
        } else {
            throw ResourceSyntaxError(reader.Line(), "unknown statement '" + std::string(keyword) + "'");
        }
        items.push_back(std::move(item));
    }
    if (nested)
        throw ResourceSyntaxError(reader.Line(), "POPUP without END");
}

const char* const kAcceleratorKeys[] = { "Back", "Delete", "Insert", "Return", "Escape", "Tab", "Space", "Home",
    "End", "Left", "Right", "Up", "Down" };

bool IsAcceleratorKey(std::string_view key)
{
    // A single character must be an upper-case letter or a digit, so "F" alone is the letter key
    // and never reaches the function key test.
    if (key.size() == 1)
        return std::isupper(static_cast<unsigned char>(key[0])) || std::isdigit(static_cast<unsigned char>(key[0]));
    if (key.size() >= 2 && key.size() <= 3 && key[0] == 'F') {
        int n = 0;
        for (char c : key.substr(1)) {
            if (!std::isdigit(static_cast<unsigned char>(c)))
                return false;
            n = n * 10 + (c - '0');
        }
        // At most two digits get here, so n stays below 100; F1 to F24 are accepted, F0 and F25
        // are not.
        return n >= 1 && n <= 24;
    }
    for (const char* name : kAcceleratorKeys)
        if (key == name)
            return true;
    return false;
}

} // namespace

CMenuTemplate ParseMenuTemplate(std::string_view text)
{
    MenuLineReader reader(text);
    CMenuTemplate menu;
    ParseMenuItems(reader, menu.items, false);
    return menu;
}

std::vector<CAccelEntry> ParseAcceleratorTable(std::string_view text)
{
    MenuLineReader reader(text);
    std::vector<CAccelEntry> table;
    std::string_view line;
    while (reader.Next(line)) {
        std::string_view rest = line;
        if (TakeWord(rest) != "KEY")
            throw ResourceSyntaxError(reader.Line(), "KEY expected");
        std::string_view keys = TakeWord(rest);
        CAccelEntry entry;
        entry.id = ParseCommandId(TakeWord(rest), reader.Line());
        if (!rest.empty())
            throw ResourceSyntaxError(reader.Line(), "text after the command");
        // Peels modifiers off the left until the bare key remains: "Ctrl+Shift+F5" sets Ctrl, then
        // Shift, and leaves "F5". A plus at the very end is not taken as a separator, so "Ctrl+"
        // stays whole and is refused as an unknown key.
        while (true) {
            const std::size_t plus = keys.find('+');
            if (plus == std::string_view::npos || plus + 1 == keys.size())
                break;
            const std::string_view modifier = keys.substr(0, plus);
            if (modifier == "Ctrl")
                entry.modifiers |= CAccelEntry::Ctrl;
            else if (modifier == "Alt")
                entry.modifiers |= CAccelEntry::Alt;
            else if (modifier == "Shift")
                entry.modifiers |= CAccelEntry::Shift;
            else
                throw ResourceSyntaxError(reader.Line(), "unknown modifier '" + std::string(modifier) + "'");
            keys.remove_prefix(plus + 1);
        }
        if (!IsAcceleratorKey(keys))
            throw ResourceSyntaxError(reader.Line(), "unknown key '" + std::string(keys) + "'");
        entry.key = std::string(keys);
        table.push_back(std::move(entry));
    }
    return table;
}

std::optional<CMenuTemplate> LoadMenuTemplate(unsigned id)
{
    const platform::resource::Resource* res = platform::resource::findResource(std::to_string(id), "MENU");
    if (!res)
        return std::nullopt;
    // The length comes from the resource size, so the data needs no terminating zero.
    return ParseMenuTemplate(std::string_view(reinterpret_cast<const char*>(res->data), res->size));
}

std::optional<std::vector<CAccelEntry>> LoadAcceleratorTable(unsigned id)
{
    const platform::resource::Resource* res = platform::resource::findResource(std::to_string(id), "ACCELERATORS");
    if (!res)
        return std::nullopt;
    return ParseAcceleratorTable(std::string_view(reinterpret_cast<const char*>(res->data), res->size));
}

namespace {
// Equals 26768, the distance that brings 32768 down to 6000.
constexpr unsigned kToolkitShift = 32768 - 6000;
}

int ToToolkitId(unsigned commandId)
{
    // Ids below 32768 pass unchanged; 33000 becomes 6232.
    return static_cast<int>(commandId >= 32768 ? commandId - kToolkitShift : commandId);
}

unsigned FromToolkitId(int toolkitId)
{
    // Ids from 6000 to 32766 are moved up by the shift, so 6232 gives 33000 again; 5999 and 32767
    // come back as they are.
    if (toolkitId >= 6000 && toolkitId < 32767)
        return static_cast<unsigned>(toolkitId) + kToolkitShift;
    return static_cast<unsigned>(toolkitId);
}

// Searches the given level only, without descending into popups, and returns the first match when
// an id occurs twice. Separators and popups are passed over because the parser reads no command id
// for them, so their id field must not count as a match.
int FindMenuItemById(const std::vector<CMenuItem>& items, unsigned id)
{
    for (std::size_t i = 0; i < items.size(); ++i)
        if (!items[i].separator && !items[i].popup && items[i].id == id)
            return static_cast<int>(i);
    return -1;
}

} // namespace editor
