/*
 * Opens and closes a tool's database while holding back the message boxes raised on the way, then
 * either shows them again or folds their texts into one failure report. Both operations return
 * that report, and an empty string means success. A path refused by the first check never reaches
 * the database object. The message box handler is shared state, so it is swapped only around the
 * database call.
 */
#include "tools/common/open_report.h"

#include "editor/database/file_check.h"
#include "platform/ado/ado.h"
#include "platform/files/atomic_save.h"
#include "platform/ui/ui.h"
#include "tools/common/dbcom.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string_view>

namespace tools {

namespace {

/// Holds back the OK-only boxes shown while it lives; questions go on to the handler before it.
class HeldNotes
{
public:
    // The handler captures this, so the object must stay in place until release.
    HeldNotes()
    {
        mPrevious = platform::ui::setMessageBoxHandler([this](const platform::ui::MessageBoxRequest& request) {
            // Only the button bits count, so an OK box with an error icon is held as well.
            if ((request.style & platform::ui::MB_TYPEMASK) != platform::ui::MB_OK)
                return mPrevious ? mPrevious(request) : platform::ui::defaultAnswer(request.style);
            mNotes.push_back(request);
            return platform::ui::IDOK;
        });
    }
    ~HeldNotes() { release(); }
    HeldNotes(const HeldNotes&) = delete;
    HeldNotes& operator=(const HeldNotes&) = delete;

    // The flag keeps the destructor from installing the moved-from handler after an explicit call.
    // When an exception skips that call, the destructor restores the handler, so none is left
    // pointing at a dead object.
    void release()
    {
        if (!mReleased)
            platform::ui::setMessageBoxHandler(std::move(mPrevious));
        mReleased = true;
    }
    const std::vector<platform::ui::MessageBoxRequest>& notes() const { return mNotes; }

private:
    platform::ui::MessageBoxHandler mPrevious;
    std::vector<platform::ui::MessageBoxRequest> mNotes;
    bool mReleased = false;
};

bool continuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

/// The line with its middle cut out when it is longer than kLongestReasonLine, at character bounds.
std::string shortened(const std::string& line)
{
    if (line.size() <= kLongestReasonLine)
        return line;
    constexpr std::string_view kCut = "...";
    // With the limit of 240, keep is 118, so a cut line has at most 118 + 3 + 118 = 239 bytes.
    const std::size_t keep = (kLongestReasonLine - kCut.size()) / 2;
    std::size_t head = keep;
    // A continuation byte at head means the cut would split a character, so it moves back to that
    // character's first byte; the tail moves forward likewise.
    while (head > 0 && continuation(line[head]))
        --head;
    std::size_t tail = line.size() - keep;
    while (tail < line.size() && continuation(line[tail]))
        ++tail;
    return line.substr(0, head) + std::string(kCut) + line.substr(tail);
}

/// The bytes of text that are no part of valid UTF-8, each once, in their order.
std::vector<unsigned char> bytesNotUtf8(std::string_view text)
{
    std::vector<unsigned char> bad;
    const auto note = [&](unsigned char b) {
        if (std::find(bad.begin(), bad.end(), b) == bad.end())
            bad.push_back(b);
    };
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        const std::size_t length = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        bool whole = length > 0 && i + length <= text.size() && !(b == 0xC0 || b == 0xC1 || b > 0xF4);
        for (std::size_t k = 1; whole && k < length; ++k)
            whole = continuation(text[i + k]);
        if (whole && length > 2) {
            // No overlong forms, no surrogates, nothing past U+10FFFF.
            const auto second = static_cast<unsigned char>(text[i + 1]);
            whole = !(b == 0xE0 && second < 0xA0) && !(b == 0xED && second > 0x9F) && !(b == 0xF0 && second < 0x90)
                && !(b == 0xF4 && second > 0x8F);
        }
        if (!whole) {
            note(b);
            // Steps by one byte, not by the announced length, so the following bytes are judged
            // afresh: E2 82 at the end of the text gives both 0xE2 and 0x82.
            ++i;
        } else {
            i += length;
        }
    }
    return bad;
}

/// The line with the bytes that are no UTF-8 named by their numbers, unless the line names them.
std::string withBytesNamed(const std::string& line)
{
    std::string named;
    for (unsigned char b : bytesNotUtf8(line)) {
        char number[8];
        std::snprintf(number, sizeof number, "0x%02X", b);
        if (line.find(std::string("byte ") + number) == std::string::npos)
            named += (named.empty() ? "" : ", ") + std::string(number);
    }
    if (named.empty())
        return line;
    // The numbers are joined by ", ", so a comma means at least two.
    const bool one = named.find(',') == std::string::npos;
    return line + (one ? " (byte " : " (bytes ") + named + (one ? " is" : " are") + " no UTF-8 text)";
}

} // namespace

std::string openFailureText(const std::string& file, const std::vector<std::string>& reasons)
{
    std::string text = "Failed to open File " + file;
    bool first = true;
    for (const std::string& reason : reasons) {
        std::istringstream lines(reason);
        for (std::string line; std::getline(lines, line);) {
            // Empty lines are dropped only before the first text line; later ones stay as spacing.
            if (line.empty() && first)
                continue;
            // Shortening comes first, so the added note is never cut, and bytes lost with the
            // middle are not named.
            text += (first ? "\n\n" : "\n") + withBytesNamed(shortened(line));
            first = false;
        }
    }
    return text;
}

std::string openDatabase(dbcom& db, const std::string& file)
{
    if (std::string refusal = editor::DatabaseFileRefusal(file); !refusal.empty()) {
        // The first line names the file already.
        const std::string named = "'" + file + "' cannot be opened:\n";
        if (refusal.starts_with(named))
            refusal.erase(0, named.size());
        return openFailureText(file, { refusal });
    }
    HeldNotes held;
    const bool opened = db.open_connection(file);
    // The earlier handler must be back before the notes are shown again, or each box would be held
    // anew and grow the list while the loop walks it.
    held.release();
    if (opened) {
        for (const platform::ui::MessageBoxRequest& note : held.notes())
            platform::ui::messageBox(note.text, note.caption, note.style, note.owner);
        return {};
    }
    std::vector<std::string> reasons;
    for (const platform::ui::MessageBoxRequest& note : held.notes())
        if (std::find(reasons.begin(), reasons.end(), note.text) == reasons.end())
            reasons.push_back(note.text);
    if (!file.empty())
        if (const std::string binary = editor::BinaryContentNote(file); !binary.empty())
            reasons.push_back(binary);
    return openFailureText(file, reasons);
}

std::string closeDatabase(dbcom& db, const std::string& file, bool withCommit)
{
    HeldNotes held;
    try {
        // Only a database error becomes a report; other exceptions pass on, and the notes held so
        // far are not shown.
        db.closedb(withCommit);
    } catch (const platform::ado::Error& e) {
        held.release();
        std::vector<std::string> reasons;
        if (std::string why = platform::files::saveRefusalText(file); !why.empty()) {
            if (why.starts_with("the "))
                why[0] = 'T';
            reasons.push_back(why + ".");
        }
        for (const platform::ui::MessageBoxRequest& note : held.notes())
            reasons.push_back(note.text);
        reasons.push_back("Error " + std::to_string(e.Number()) + " " + e.Description());
        // The leading line break gives a blank line, kept because the error line before it is
        // already written.
        reasons.push_back("\nThe file keeps what it held: nothing was added.");
        std::string text = openFailureText(file, reasons);
        // The literal measured here must match the opening words in openFailureText, or the
        // replacement would cut into the file name or leave a remnant.
        text.replace(0, std::string_view("Failed to open File ").size(), "Failed to write File ");
        return text;
    }
    held.release();
    for (const platform::ui::MessageBoxRequest& note : held.notes())
        platform::ui::messageBox(note.text, note.caption, note.style, note.owner);
    return {};
}

} // namespace tools

