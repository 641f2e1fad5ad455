// The placeholder-name scan: one pass over each text file for each form.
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

bool wordChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

std::string upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

bool leftOut(const fs::path& relative)
{
    auto part = relative.begin();
    if (part == relative.end())
        return false;
    const std::string top = part->string();
    if (top.rfind("build", 0) == 0 || (top.size() > 1 && top[0] == '.'))
        return true;
    return std::any_of(relative.begin(), relative.end(), [](const fs::path& p) { return p == ".git"; });
}

bool allowedWord(const std::string& word, bool upperCase)
{
    return std::any_of(std::begin(kPlaceholderWords), std::end(kPlaceholderWords),
        [&](const char* allowed) { return word == (upperCase ? upper(allowed) : std::string(allowed)); });
}

struct Finding
{
    std::size_t at;
    std::string name;
};

// "<word><suffix>" names, the word being the word characters before the suffix.
void scanSuffix(const std::string& text, const std::string& suffix, bool upperCase, std::vector<Finding>& found)
{
    for (std::size_t at = text.find(suffix); at != std::string::npos; at = text.find(suffix, at + 1)) {
        const std::size_t end = at + suffix.size();
        if (end < text.size() && wordChar(text[end]))
            continue;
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
    for (std::size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at + 1)) {
        std::size_t end = at + prefix.size();
        while (end < text.size() && wordChar(text[end]))
            ++end;
        const std::string rest = text.substr(at + prefix.size(), end - at - prefix.size());
        if (rest.empty())
            continue;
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
    std::stable_sort(found.begin(), found.end(), [](const Finding& a, const Finding& b) { return a.at < b.at; });
    for (const Finding& f : found) {
        const long line = 1 + std::count(text.begin(), text.begin() + static_cast<long>(f.at), '\n');
        lines.push_back(name + ":" + std::to_string(line) + ": " + f.name);
    }
}

} // namespace

std::vector<std::string> foreignPlaceholderNames(const fs::path& root)
{
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const fs::path relative = fs::relative(it->path(), root);
        if (leftOut(relative)) {
            if (it->is_directory())
                it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file())
            files.push_back(relative);
    }
    std::sort(files.begin(), files.end());
    std::vector<std::string> found;
    for (const fs::path& relative : files) {
        std::ifstream in(root / relative, std::ios::binary);
        if (!in)
            throw std::runtime_error("cannot read " + (root / relative).string());
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (text.substr(0, 4096).find('\0') != std::string::npos)
            continue;
        scanText(text, relative.generic_string(), found);
    }
    return found;
}

} // namespace qor::testing
