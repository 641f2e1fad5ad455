#include "image_test_util.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <stdexcept>

namespace imagetest {

Bytes readHexListing(const std::string& name)
{
    std::ifstream in(std::string(QOR_TEST_DATA) + "/" + name);
    if (!in)
        throw std::runtime_error("missing listing " + name);
    Bytes bytes;
    std::string line;
    while (std::getline(in, line)) {
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string word;
        while (words >> word) {
            if (word.size() != 2)
                throw std::runtime_error("bad byte '" + word + "' in " + name);
            bytes.push_back(static_cast<std::uint8_t>(std::stoul(word, nullptr, 16)));
        }
    }
    return bytes;
}

Bytes readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string describeDifference(const Bytes& expected, const Bytes& actual)
{
    std::ostringstream out;
    out << "sizes " << expected.size() << " / " << actual.size();
    for (std::size_t i = 0; i < std::max(expected.size(), actual.size()); ++i) {
        const int e = i < expected.size() ? expected[i] : -1;
        const int a = i < actual.size() ? actual[i] : -1;
        if (e != a) {
            char text[80];
            std::snprintf(text, sizeof text, "; first difference at offset %zu: expected %02X, got %02X", i, e & 0xFF, a & 0xFF);
            out << text;
            break;
        }
    }
    return out.str();
}

void putText(StoreItem* item, std::uint16_t vid, const char* text)
{
    CBX_setValue(item, vid, text, 0);
}

std::uint16_t word(const Bytes& image, std::size_t at)
{
    return static_cast<std::uint16_t>(image.at(at) | image.at(at + 1) << 8);
}

std::uint32_t dword(const Bytes& image, std::size_t at)
{
    return word(image, at) | std::uint32_t(word(image, at + 2)) << 16;
}

std::vector<std::size_t> findEntry(const Bytes& image, std::uint16_t tag, std::uint16_t value)
{
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i + 4 <= image.size(); ++i)
        if (word(image, i) == tag && word(image, i + 2) == value)
            found.push_back(i);
    return found;
}

std::vector<std::uint8_t> FakeRenderer::render(
    const FontDescriptor& font, const std::array<std::uint32_t, kSheetCodes>& codePoints)
{
    rendered.push_back(font);
    lastCodePoints = codePoints;
    Bytes sheet { 16, 0, 0, 0, 14, 0, 0, 0 };
    sheet.resize(8 + 12 * kSheetCodes, 0);
    sheet.resize(sheet.size() + 14 * 4, static_cast<std::uint8_t>(font.pointSize));
    return sheet;
}

ScratchFolder::ScratchFolder()
{
    std::random_device random;
    root_ = std::filesystem::temp_directory_path() / ("image-test-" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(root_);
}

ScratchFolder::~ScratchFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

Bytes expandFontSheet(const Bytes& coded)
{
    Bytes out;
    const std::size_t n = coded.size();
    for (std::size_t i = 8; i < n;) {
        if (i + 2 < n && coded[i] == coded[i + 1]) {
            out.insert(out.end(), std::size_t(coded[i + 2]) + 1, coded[i]);
            i += 3;
        } else {
            out.push_back(coded[i]);
            ++i;
        }
    }
    return out;
}

} // namespace imagetest
