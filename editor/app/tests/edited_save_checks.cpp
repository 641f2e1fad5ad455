/*
 * Compares a saved DBC file with its original in two independent ways. checkLines works on the
 * text alone: it splits both sides with linesOf, sets aside the lines that namesAny matches and
 * requires the others to be equal in order. fieldDifferences runs an external reader over both
 * files and returns the differences it prints, less those that an AutomaticRange explains. Neither
 * calls the other, so a caller that wants both checks makes both calls.
 */
#include "editor/app/tests/edited_save_checks.h"

#include "testing/testsupport.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <regex>

namespace editor::testing {

namespace fs = std::filesystem;

// Joining the result gives the text back: "a\nb" becomes "a\n" and "b", and an empty text gives no
// lines. A missing last line end therefore shows up as a difference.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end + 1;
        lines.push_back(text.substr(start, end - start));
        start = end;
    }
    return lines;
}

namespace {

// The cast matters for bytes above 127, since isalnum is undefined for a negative char.
bool symbolChar(char ch)
{
    return std::isalnum(static_cast<unsigned char>(ch)) || ch == '_';
}

// The tolerance is relative for large values and never below 1e-9: at 65535 it is about 6.6e-5.
bool near(double a, double b)
{
    return std::fabs(a - b) <= 1e-9 * std::max({ 1.0, std::fabs(a), std::fabs(b) });
}

} // namespace

// "Speed" is found in "SG_ Speed :" but not in "Speed2" or "EngineSpeed". After a hit inside a
// longer symbol the search goes on one character later, so a whole symbol further along still
// counts. An empty word matches nothing.
bool namesAny(const std::string& line, const std::set<std::string>& words)
{
    for (const std::string& word : words)
        for (std::size_t at = line.find(word); !word.empty() && at != std::string::npos; at = line.find(word, at + 1))
            if ((at == 0 || !symbolChar(line[at - 1]))
                && (at + word.size() == line.size() || !symbolChar(line[at + word.size()])))
                return true;
    return false;
}

LineCheck checkLines(const std::string& original, const std::string& saved, const std::set<std::string>& words)
{
    // A line added after a last line without a line end gives that line one.
    std::string whole = original;
    // The line end's kind comes from the saved text, so an original ending in "b" compares equal
    // to a saved "b\r\n".
    if (!whole.empty() && whole.back() != '\n' && !saved.empty() && saved.back() == '\n')
        whole += saved.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    std::vector<std::string> rest[2];
    // Lines naming a word are kept without their order, so moving one is no difference.
    std::multiset<std::string> edited[2];
    const std::vector<std::string> sides[2] = { linesOf(whole), linesOf(saved) };
    for (int side = 0; side < 2; ++side)
        for (const std::string& line : sides[side]) {
            if (namesAny(line, words))
                edited[side].insert(line);
            else
                rest[side].push_back(line);
        }
    LineCheck check;
    check.onlyEdited = rest[0] == rest[1];
    // A line counts when its exact text is absent from the other side, so one altered line adds
    // one to removed and one to added.
    for (const std::string& line : edited[0])
        check.removed += edited[1].count(line) == 0;
    for (const std::string& line : edited[1])
        check.added += edited[0].count(line) == 0;
    std::size_t i = 0;
    while (i < rest[0].size() && i < rest[1].size() && rest[0][i] == rest[1][i])
        ++i;
    if (!check.onlyEdited)
        check.firstDifference
            = (i < rest[0].size() ? rest[0][i] : "(end)") + " -> " + (i < rest[1].size() ? rest[1][i] : "(end)");
    return check;
}

// A signed length of 8 with factor 0.5 and offset -40 has the raw range -128 to 127 and gives -104
// to 23.5.
AutomaticRange AutomaticRange::Of(int valueType, int length, double factor, double offset)
{
    AutomaticRange range;
    double low = 0, high = 0;
    switch (valueType) {
    case 0:
    case 1:
        if (length > 64)
            return range;
        // ldexp forms the powers of two as doubles, so length 64 needs no integer shift that would
        // overflow.
        low = valueType == 0 ? -std::ldexp(1.0, length - 1) : 0.0;
        high = valueType == 0 ? std::ldexp(1.0, length - 1) - 1 : std::ldexp(1.0, length) - 1;
        break;
    case 2:
        low = -3.4e38, high = 3.4e38;
        break;
    case 3:
        low = -1.7e308, high = 1.7e308;
        break;
    default:
        return range;
    }
    range.set = true;
    range.minimum = low * factor + offset;
    range.maximum = high * factor + offset;
    // A negative factor turns the range round: raw 0 to 255 with factor -1 gives 0 and -255,
    // swapped to keep the minimum first.
    if (factor < 0)
        std::swap(range.minimum, range.maximum);
    return range;
}

std::vector<std::string> fieldDifferences(
    const fs::path& original, const fs::path& saved, const SavedEdit& edit, const std::vector<AutomaticRange>& ranges)
{
    const fs::path manifest = saved.string() + ".manifest.txt";
    const fs::path log = saved.string() + ".fields.txt";
    // The editor saves through the provider: the label names that side for the reader's allowances.
    std::ofstream(manifest) << original.string() << '\t' << saved.string() << "\teditor-provider edits "
                            << edit.renamed << ' ' << edit.newName << ' ' << edit.scaled << ' ' << edit.commented
                            << "\n";
    // The manifest's temporary stream is gone by now, so its line is on disk before the script
    // starts.
    const std::string command
        = std::string(QOR_SYSTEM_PYTHON) + " " + DBC_FIELDS_SCRIPT + " " + manifest.string() + " > " + log.string() + " 2>&1";
    const int status = std::system(command.c_str());
    const std::string report = qor::testing::readFile(log);
    // The reader names the scaled signal by its new name when it is the renamed one.
    const std::string scaled = edit.scaled == edit.renamed ? edit.newName : edit.scaled;
    // The groups are the signal, "min" or "max", and the new value, with or without the Decimal('
    // wrapper.
    const std::regex rangeLine(": frame \\S+ signal (\\w+) (min|max): .* -> (?:Decimal\\(')?([-+0-9.eE]+)");
    std::vector<std::string> left;
    std::size_t differences = 0;
    for (const std::string& line : linesOf(report)) {
        if (line.rfind("DIFF ", 0) != 0)
            continue;
        // Counted before the range allowance, so a failing status that comes from an allowed
        // difference is not reported as a failed reader below.
        ++differences;
        const std::string text = line.substr(0, line.find_last_not_of("\r\n") + 1);
        std::smatch match;
        const auto automatic = [&](const AutomaticRange& range) {
            return range.set
                && near(std::strtod(match[3].str().c_str(), nullptr), match[2] == "min" ? range.minimum : range.maximum);
        };
        // The search must come first, because automatic reads the groups it fills.
        if (std::regex_search(text, match, rangeLine) && match[1] == scaled
            && std::any_of(ranges.begin(), ranges.end(), automatic))
            continue;
        left.push_back(text);
    }
    if (status != 0 && differences == 0)
        left.push_back("the reader failed: " + report);
    // Without this, a reader that compared no file would return an empty list and pass as a good
    // save.
    if (report.find("compared 1,") == std::string::npos)
        left.push_back("the reader compared nothing: " + report);
    return left;
}

} // namespace editor::testing
