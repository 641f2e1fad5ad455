// Message names from a "#"-separated pattern, built into a growing string.
#include "editor/sigmap/message_name.h"

#include "editor/shell/assertion.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace editor {

namespace {

constexpr unsigned long kLargestFieldWidth = 4096;

// The result has at least one element, even for text without "#", so the caller may read pieces[0]
// unchecked. "sgm#s2#4r_#d" gives "sgm", "s2", "4r_" and "d"; a doubled "#" shows up as an empty
// piece.
std::vector<std::string> splitPatternPieces(const std::string& format)
{
    std::vector<std::string> pieces;
    std::string::size_type start = 0;
    for (;;) {
        const auto hash = format.find('#', start);
        if (hash == std::string::npos) {
            pieces.push_back(format.substr(start));
            return pieces;
        }
        pieces.push_back(format.substr(start, hash - start));
        start = hash + 1;
    }
}

std::string zeroPadded(std::uint16_t value, unsigned long width)
{
    std::string digits = std::to_string(value);
    if (digits.size() < width)
        digits.insert(0, width - digits.size(), '0');
    return digits;
}

} // namespace

std::string FormatMappedMessageName(
    const std::string& format, std::uint16_t counter, const std::string& sender, const std::string* receiver)
{
    SgbAssert(!format.empty(), "!format.empty()", __FILE__, __LINE__);
    const std::vector<std::string> pieces = splitPatternPieces(format);
    std::string name = pieces[0];
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        const std::string& piece = pieces[i];
        if (piece.empty()) {
            // Stepping i here consumes the literal piece, so the loop does not read it as a field:
            // "a##d" becomes "ad" and no counter is inserted.
            if (i + 1 < pieces.size())
                name += pieces[++i];
            continue;
        }
        char* after = nullptr;
        // Without leading digits, after stays at the start and width is 0, which means no cut.
        // With sender "ABC", receiver "Motor" and counter 7, "sgm#s2#4r_#d" becomes
        // "sgmABC2Moto_7": the 2 follows its letter and is plain text, while the 4 is a width.
        unsigned long width = std::strtoul(piece.c_str(), &after, 0);
        width = std::min(width, kLargestFieldWidth);
        const std::size_t selector = static_cast<std::size_t>(after - piece.c_str());
        // A piece of digits alone, as in "#12", has no field letter and adds nothing.
        if (selector >= piece.size())
            continue;
        std::string field;
        switch (piece[selector]) {
        case 'd':
            field = zeroPadded(counter, width);
            break;
        case 'r':
            SgbAssert(receiver != nullptr, "node", __FILE__, __LINE__);
            field = *receiver;
            break;
        case 's':
            field = sender;
            break;
        default:
            field = std::string(1, piece[selector]);
            width = 0;
            break;
        }
        // The cut keeps the front of the field and applies to the counter too: 123 with width 2
        // becomes "12".
        if (width != 0 && field.size() > width)
            field.resize(width);
        name += field;
        name += piece.substr(selector + 1);
    }
    return name;
}

} // namespace editor
