// The placeholder-name scan (one pass over each text file for each form) and the file-dialog scan
// over the sources with their comments and literals blanked.
#include "testing/house_rules.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <utility>

namespace qor::testing {
namespace {

namespace fs = std::filesystem;

// The cast to unsigned char comes first because isalnum takes no negative values, which bytes
// above 0x7F would be where char is signed. The other character tests here do the same.
bool wordChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Works on its own copy, so callers can pass a table word and keep it unchanged.
std::string upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Lines count from 1: an offset just behind the first line break gives 2. Each call counts from
// the start of the text, which is cheap enough since it runs for reported places alone.
long lineAt(const std::string& text, std::size_t at)
{
    return 1 + std::count(text.begin(), text.begin() + static_cast<long>(at), '\n');
}

// Judges the path relative to the scanned root, so a root that itself lies in a folder named build
// is still scanned.
bool leftOut(const fs::path& relative)
{
    auto part = relative.begin();
    // An empty path has no first part to look at; dereferencing begin() would be invalid.
    if (part == relative.end())
        return false;
    const std::string top = part->string();
    // A prefix test on the first part: "build", "build-debug" and a top-level file "build.txt" are
    // left out, "src/build" is not. The size test keeps a lone "." from counting as a hidden name.
    if (top.rfind("build", 0) == 0 || (top.size() > 1 && top[0] == '.'))
        return true;
    // Compares whole parts, so "sub/.git/config" is left out while "sub/.gitignore" stays in.
    return std::any_of(relative.begin(), relative.end(), [](const fs::path& p) { return p == ".git"; });
}

// The match is exact in the spelling asked for: with upperCase "ZETA" passes and "Zeta" does not;
// without it the reverse holds.
bool allowedWord(const std::string& word, bool upperCase)
{
    return std::any_of(std::begin(kPlaceholderWords), std::end(kPlaceholderWords),
        [&](const char* allowed) { return word == (upperCase ? upper(allowed) : std::string(allowed)); });
}

// The offset of the name's first character serves twice: scanText sorts by it and then turns it
// into a line number.
struct Finding
{
    std::size_t at;
    std::string name;
};

// "<word><suffix>" names, the word being the word characters before the suffix.
void scanSuffix(const std::string& text, const std::string& suffix, bool upperCase, std::vector<Finding>& found)
{
    // The search goes on one character behind the last hit, not behind the whole suffix, so
    // overlapping hits are seen too.
    for (std::size_t at = text.find(suffix); at != std::string::npos; at = text.find(suffix, at + 1)) {
        const std::size_t end = at + suffix.size();
        // The suffix has to end the word: "Abc__XXX2" is no placeholder name.
        if (end < text.size() && wordChar(text[end]))
            continue;
        // Walks back to the start of the word. Underscores belong to it, so "My_Zeta__XXX" yields
        // the word "My_Zeta", which is not in the table and is reported.
        std::size_t begin = at;
        while (begin > 0 && wordChar(text[begin - 1]))
            --begin;
        // a C string escape before the name counts with its letter, as a reader of the source sees it: a
        // fixture that puts a tab before the project's own name writes the tab as a string of its own
        if (begin == at || allowedWord(text.substr(begin, at - begin), upperCase))
            continue;
        found.push_back({ begin, text.substr(begin, end - begin) });
    }
}

// "DUMMY_NODE_<word><code>" names: an allowed word with or without hexadecimal digits passes.
void scanAccessWords(const std::string& text, std::vector<Finding>& found)
{
    static const std::string prefix = "DUMMY_NODE_";
    // What stands before the prefix is not looked at: in "MY_DUMMY_NODE_ABX" the name found starts
    // at "DUMMY".
    for (std::size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at + 1)) {
        std::size_t end = at + prefix.size();
        while (end < text.size() && wordChar(text[end]))
            ++end;
        const std::string rest = text.substr(at + prefix.size(), end - at - prefix.size());
        if (rest.empty())
            continue;
        // "ZETA8000" passes as ZETA with the hexadecimal tail 8000; "ZETAX1" fails because X is no
        // such digit. The comparison has to come before all_of: it is false when rest is shorter
        // than the word, which keeps the iterator arithmetic inside the string.
        const bool allowed = std::any_of(
            std::begin(kPlaceholderWords), std::end(kPlaceholderWords), [&](const char* word) {
                const std::string w = upper(word);
                return rest.compare(0, w.size(), w) == 0
                    && std::all_of(rest.begin() + static_cast<long>(w.size()), rest.end(),
                        [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
            });
        if (!allowed)
            found.push_back({ at, text.substr(at, end - at) });
    }
}

void scanText(const std::string& text, const std::string& name, std::vector<std::string>& lines)
{
    std::vector<Finding> found;
    scanSuffix(text, "__XXX", false, found);
    scanSuffix(text, "__INDEPENDENT_SIG_MSG", true, found);
    scanAccessWords(text, found);
    // The three scans append one after the other, so the list is grouped by form until this sort
    // puts it in text order.
    std::stable_sort(found.begin(), found.end(), [](const Finding& a, const Finding& b) { return a.at < b.at; });
    for (const Finding& f : found)
        lines.push_back(name + ":" + std::to_string(lineAt(text, f.at)) + ": " + f.name);
}

// The text files below root that no scan leaves out, below root, in path order.
std::vector<fs::path> treeFiles(const fs::path& root)
{
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const fs::path relative = fs::relative(it->path(), root);
        // A left-out folder must be kept from being entered as well as skipped; with the continue
        // alone its contents would still be visited.
        if (leftOut(relative)) {
            if (it->is_directory())
                it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file())
            files.push_back(relative);
    }
    // Directory iteration has no fixed order, so the sort makes reports repeatable. Paths compare
    // part by part: "a/b" comes before "a.h", although the plain strings would sort the other way.
    std::sort(files.begin(), files.end());
    return files;
}

std::string readText(const fs::path& file)
{
    // Binary mode keeps the bytes as stored, so a NUL or a carriage return reaches the scans
    // unchanged.
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + file.string());
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool isSource(const fs::path& relative)
{
    static const char* const kinds[] = { ".cpp", ".cc", ".cxx", ".h", ".hpp", ".inl" };
    // The comparison respects case: "x.cpp" is a source, "x.CPP" is not.
    const std::string ext = relative.extension().string();
    return std::any_of(std::begin(kinds), std::end(kinds), [&](const char* kind) { return ext == kind; });
}

bool identStart(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}

// The source with its comments and literals blanked (line breaks kept, so places keep their lines).
std::string codeOnly(const std::string& text)
{
    // The scan reads text and writes to code, so what is blanked cannot mislead later steps. Both
    // have the same length, which lets callers use an offset found in code as a place in text.
    std::string code = text;
    const std::size_t n = text.size();
    // The end may lie beyond the text, as after an unclosed literal; the test against n takes care
    // of that.
    auto blank = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to && i < n; ++i)
            if (code[i] != '\n')
                code[i] = ' ';
    };
    std::size_t i = 0;
    while (i < n) {
        const char c = text[i];
        if (c == '/' && i + 1 < n && text[i + 1] == '/') {
            std::size_t end = i;
            // a line comment goes on over an escaped line break
            while (end < n && text[end] != '\n')
                end += (text[end] == '\\' && end + 1 < n) ? 2 : 1;
            blank(i, end);
            i = end;
        } else if (c == '/' && i + 1 < n && text[i + 1] == '*') {
            const std::size_t close = text.find("*/", i + 2);
            const std::size_t end = close == std::string::npos ? n : close + 2;
            blank(i, end);
            i = end;
        } else if (identStart(c) || std::isdigit(static_cast<unsigned char>(c))) {
            // a word or a number (with its digit separators), and a raw string after its prefix
            std::size_t end = i;
            // The digit test looks at the token's first character: "1'000" is one number whose
            // separator opens no character literal, while in "u'x'" the word ends at the quote and
            // the literal is blanked in the next round.
            while (end < n
                && (wordChar(text[end])
                    || (std::isdigit(static_cast<unsigned char>(c))
                        && (text[end] == '\'' || text[end] == '.'))))
                ++end;
            const std::string word = text.substr(i, end - i);
            // The whole word must be the prefix, so a macro name that merely ends in R starts no
            // raw string. Prefixes such as L or u8 need no care: the literal behind them goes
            // through the quote branch.
            const bool rawPrefix
                = word == "R" || word == "u8R" || word == "uR" || word == "UR" || word == "LR";
            if (rawPrefix && end < n && text[end] == '"') {
                // In R"ab(x)ab" the delimiter is ab, so the search is for )ab" and quotes or
                // backslashes in between end nothing. With no opening bracket or no closing
                // sequence the rest of the text is blanked.
                const std::size_t open = text.find('(', end + 1);
                const std::string closing = ")"
                    + (open == std::string::npos ? std::string() : text.substr(end + 1, open - end - 1))
                    + "\"";
                const std::size_t close
                    = open == std::string::npos ? std::string::npos : text.find(closing, open + 1);
                const std::size_t stop = close == std::string::npos ? n : close + closing.size();
                blank(end, stop);
                i = stop;
            } else {
                i = end;
            }
        } else if (c == '"' || c == '\'') {
            std::size_t end = i + 1;
            while (end < n && text[end] != c && text[end] != '\n')
                end += (text[end] == '\\' && end + 1 < n) ? 2 : 1;
            blank(i, end + 1);
            i = end + 1;
        } else {
            ++i;
        }
    }
    return code;
}

struct Word
{
    std::size_t at;
    std::string text;
};

std::vector<Word> words(const std::string& code)
{
    std::vector<Word> found;
    for (std::size_t i = 0; i < code.size();) {
        // A letter behind a digit starts no word, so "0xAB" does not give "xAB".
        if (identStart(code[i]) && (i == 0 || !wordChar(code[i - 1]))) {
            std::size_t end = i;
            while (end < code.size() && wordChar(code[end]))
                ++end;
            found.push_back({ i, code.substr(i, end - i) });
            i = end;
        } else {
            ++i;
        }
    }
    return found;
}

// The first character after at that is no white space, or 0 at the end.
char nextMark(const std::string& code, std::size_t at)
{
    while (at < code.size() && std::isspace(static_cast<unsigned char>(code[at])))
        ++at;
    return at < code.size() ? code[at] : '\0';
}

void scanFileDialogs(const std::string& text, const std::string& name, std::vector<std::string>& lines)
{
    static const char* const selectors[]
        = { "wxFileSelector", "wxFileSelectorEx", "wxLoadFileSelector", "wxSaveFileSelector" };
    // Behind one of these words the dialog's name counts whatever follows it, as in "new
    // wxFileDialog;" or a base list "public wxFileDialog, public B", where the next mark alone
    // would not tell.
    static const char* const before[] = { "new", "public", "protected", "private", "virtual" };
    const std::string code = codeOnly(text);
    const std::vector<Word> all = words(code);
    for (std::size_t k = 0; k < all.size(); ++k) {
        const Word& w = all[k];
        const std::size_t after = w.at + w.text.size();
        bool made = false;
        if (std::any_of(
                std::begin(selectors), std::end(selectors), [&](const char* s) { return w.text == s; })) {
            // A selector counts when an opening bracket follows; its bare name, as in taking its
            // address, does not.
            made = nextMark(code, after) == '(';
        } else if (w.text == "wxFileDialog") {
            // In "wxFileDialog const* p" this moves past const, so the mark is the star and
            // nothing is reported. Otherwise the c of const would look like the start of a
            // variable's name.
            std::size_t next = after;
            // a qualifier after the type still leaves a pointer or a reference
            for (std::size_t q = k + 1;
                 q < all.size() && (all[q].text == "const" || all[q].text == "volatile")
                 && code.find_first_not_of(" \t\r\n", next) == all[q].at;
                 ++q)
                next = all[q].at + all[q].text.size();
            const std::size_t markAt = code.find_first_not_of(" \t\r\n", next);
            const char mark = markAt == std::string::npos ? '\0' : code[markAt];
            // A scope overrides the keyword test too: "new wxFileDialog::X" makes something else.
            const bool scoped = mark == ':' && markAt + 1 < code.size() && code[markAt + 1] == ':';
            // Nothing but white space may lie between the keyword and the name. In "private:
            // wxFileDialog* p" the colon intervenes, so the access label does not turn a pointer
            // member into a finding.
            const bool afterKeyword = k > 0
                && std::any_of(
                    std::begin(before), std::end(before), [&](const char* b) { return all[k - 1].text == b; })
                && code.find_first_not_of(" \t\r\n", all[k - 1].at + all[k - 1].text.size()) == w.at;
            // a variable, a temporary, a made object of a template ("make_unique<...>(") or a base
            made = !scoped
                && (afterKeyword || identStart(mark) || mark == '(' || mark == '{'
                    || (mark == '>'
                        && (nextMark(code, markAt + 1) == '(' || nextMark(code, markAt + 1) == '{')));
        }
        if (made)
            lines.push_back(name + ":" + std::to_string(lineAt(text, w.at)) + ": " + w.text);
    }
}

} // namespace

std::vector<std::string> foreignPlaceholderNames(const fs::path& root)
{
    std::vector<std::string> found;
    for (const fs::path& relative : treeFiles(root)) {
        const std::string text = readText(root / relative);
        // The test comes after the whole file is read, so a binary file that cannot be opened
        // still throws.
        if (text.substr(0, 4096).find('\0') != std::string::npos)
            continue;
        scanText(text, relative.generic_string(), found);
    }
    return found;
}

std::vector<std::string> directFileDialogs(const fs::path& root)
{
    std::vector<std::string> found;
    for (const fs::path& relative : treeFiles(root)) {
        const std::string name = relative.generic_string();
        // The home files are compared as whole paths with forward slashes, so they are recognised
        // only when root is the folder that holds "vork".
        if (!isSource(relative)
            || std::any_of(std::begin(kFileDialogHome), std::end(kFileDialogHome),
                [&](const char* home) { return name == home; }))
            continue;
        scanFileDialogs(readText(root / relative), name, found);
    }
    return found;
}

} // namespace qor::testing
