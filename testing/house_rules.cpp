// The dummy-node scan: one pass over each text file, word by word.
#include "testing/house_rules.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace qor::testing {
namespace {

namespace fs = std::filesystem;

bool wordChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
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

void scanText(const std::string& text, const std::string& name, std::vector<std::string>& found)
{
    static const std::string marker = "__XXX";
    const std::string own = kOwnDummyNode;
    for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + 1)) {
        const std::size_t end = at + marker.size();
        if (end < text.size() && wordChar(text[end]))
            continue;
        std::size_t begin = at;
        while (begin > 0 && wordChar(text[begin - 1]))
            --begin;
        // a C string escape before the name counts with its letter, as a reader of the source sees it: a
        // fixture that puts a tab before the project's own name writes the tab as a string of its own
        if (begin == at)
            continue;
        const std::string word = text.substr(begin, end - begin);
        if (word == own)
            continue;
        const long line = 1 + std::count(text.begin(), text.begin() + static_cast<long>(at), '\n');
        found.push_back(name + ":" + std::to_string(line) + ": " + word);
    }
}

} // namespace

std::vector<std::string> foreignDummyNodes(const fs::path& root)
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
