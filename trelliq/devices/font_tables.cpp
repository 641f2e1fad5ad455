#include "trelliq/devices/font_tables.h"

#include "trelliq/setup/calbrin_session.h"
#include "setupvocab/vocabulary.h"
#include "vork/base/format.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {

std::string utf8Value(StoreItem* item, std::uint16_t vid)
{
    std::string text(CBX_getUtf8(item, vid, nullptr, 0), '\0');
    if (!text.empty())
        CBX_getUtf8(item, vid, text.data(), static_cast<std::uint32_t>(text.size()));
    text.resize(std::strlen(text.c_str()));
    return text;
}

template <class T> T valueOr(StoreItem* item, std::uint16_t vid, T fallback)
{
    T value {};
    if (CBX_getValueSize(item, vid) != sizeof(T) || CBX_getValue(item, vid, &value, sizeof(T)) != sizeof(T))
        return fallback;
    return value;
}

void collectTexts(StoreItem* item, CodePageBuilder& builder)
{
    std::vector<std::uint16_t> ids(CBX_getValueList(item, nullptr, 0));
    if (!ids.empty())
        CBX_getValueList(item, ids.data(), static_cast<std::uint32_t>(ids.size()));
    for (std::uint16_t vid : ids) {
        if (vid == VID_DATA || vid == VID_RAW_MD5 || vid == VID_SHA_DIGEST)
            continue;
        if (CBX_isVariableSize(vid) || CBX_isLongVariableSize(vid))
            builder.addText(utf8Value(item, vid));
    }
    std::vector<std::uint16_t> types(CBX_getTypeList(item, nullptr, 0));
    if (!types.empty())
        CBX_getTypeList(item, types.data(), static_cast<std::uint32_t>(types.size()));
    for (std::uint16_t tid : types)
        for (std::uint32_t i = 0; i < CBX_getItemCount(item, tid); ++i)
            collectTexts(CBX_getItem(item, tid, i), builder);
}

bool storeBlock(StoreItem* item, const std::vector<std::uint8_t>& bytes)
{
    StoreDataDescriptor block {};
    block.flags = 8;
    block.size = bytes.size();
    block.data = bytes.data();
    return CBX_insertData(item, &block, 0) == 0;
}

} // namespace

FontSheetRenderer::~FontSheetRenderer() = default;

FontDescriptor fontDescriptorOf(StoreItem* item)
{
    FontDescriptor font;
    const std::string face = utf8Value(item, VID_FONT);
    font.face = vork::String::fromUtf8(face.data(), face.size());
    font.pointSize = valueOr<std::uint16_t>(item, VID_FONT_POINT_SIZE, 14);
    font.style = valueOr<std::uint32_t>(item, VID_FONT_STYLE, 0);
    return font;
}

FontTableBuilder::FontTableBuilder(Calbrin5::LegacySession& cursor, FontSheetRenderer& renderer)
    : cursor_(cursor)
    , renderer_(renderer)
{
}

Display::Error FontTableBuilder::build()
{
    StoreItem* const saved = cursor_.currentItem();
    struct Restore
    {
        Calbrin5::LegacySession& cursor;
        StoreItem* item;
        ~Restore() { cursor.setCurrentItem(item); }
    } restore { cursor_, saved };

    StoreItem* root = cursor_.handle() ? CBX_getRoot(cursor_.handle()) : nullptr;
    display_ = root && CBX_getItemCount(root, EQUIP_VX24) > 0 ? CBX_getItem(root, EQUIP_VX24, 0) : nullptr;
    if (!display_)
        return Display::Error::failed(vork::translate("Could not open display root"));
    buildCodePage();
    if (CBX_getItemCount(display_, TID_FONT_TABLE) > 0)
        CBX_deleteItems(display_, TID_FONT_TABLE);
    assignFonts();
    renderFonts();
    return {};
}

void FontTableBuilder::buildCodePage()
{
    CodePageBuilder builder;
    collectTexts(CBX_getRoot(cursor_.handle()), builder);
    codePage_ = builder.build();

    StoreItem* item = CBX_getItemCount(display_, TID_CODEPAGE_DEF) > 0 ? CBX_getItem(display_, TID_CODEPAGE_DEF, 0)
                                                                       : Calbrin5::appendItem(display_, TID_CODEPAGE_DEF);
    if (!item)
        throw std::runtime_error("Could not store the custom code page");
    const auto codePage = static_cast<std::uint32_t>(codePage_.codePage);
    CBX_setValue(item, VID_CODEPAGE, &codePage, 4);
    const std::vector<std::uint32_t> words = codePage_.store();
    std::vector<std::uint8_t> bytes;
    for (std::uint32_t word : words)
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::uint8_t>(word >> (8 * i)));
    storeBlock(item, bytes);
}

void FontTableBuilder::assignFonts()
{
    for (std::uint32_t s = 0; s < CBX_getItemCount(display_, TID_SCREEN_PAGES); ++s) {
        StoreItem* screen = CBX_getItem(display_, TID_SCREEN_PAGES, s);
        const auto page = valueOr<std::uint16_t>(screen, VID_IDNUM, 0xFFFF);
        if (page == 0 || page == 0x7FFF)
            continue;
        for (std::uint32_t g = 0; g < CBX_getItemCount(screen, TID_GAUGE); ++g) {
            StoreItem* gauge = CBX_getItem(screen, TID_GAUGE, g);
            assignItemFont(gauge);
            for (std::uint32_t i = 0; i < CBX_getItemCount(gauge, TID_GROUP); ++i)
                assignItemFont(CBX_getItem(gauge, TID_GROUP, i));
        }
    }
}

void FontTableBuilder::assignItemFont(StoreItem* item)
{
    const FontDescriptor font = fontDescriptorOf(item);
    if (font.face.empty() || font.pointSize == 0)
        return;
    if (antiAliasedFonts && valueOr<std::uint8_t>(item, VID_ANTI_ALIASED_FONT, 0) != 0) {
        CBX_deleteValue(item, VID_FONT_ADDR);
        return;
    }
    auto it = std::find(fonts_.begin(), fonts_.end(), font);
    if (it == fonts_.end())
        it = fonts_.insert(fonts_.end(), font);
    const auto index = static_cast<std::uint32_t>(it - fonts_.begin());
    CBX_setValue(item, VID_FONT_ADDR, &index, 4);
}

void FontTableBuilder::renderFonts()
{
    const std::array<std::uint32_t, kSheetCodes> codePoints = sheetCodePoints(codePage_);
    for (const FontDescriptor& font : fonts_) {
        const std::vector<std::uint8_t> sheet = renderer_.render(font, codePoints);
        total += static_cast<std::uint32_t>(sheet.size());
        StoreItem* table = Calbrin5::appendItem(display_, TID_FONT_TABLE);
        if (!table || !storeBlock(table, compressFontSheet(sheet)))
            throw std::runtime_error("Could not store a font table");
    }
}

std::array<std::uint32_t, kSheetCodes> sheetCodePoints(const CustomCodePage& table)
{
    const std::array<std::uint32_t, 128> glyphs = glyphCodePoints(table);
    std::array<std::uint32_t, kSheetCodes> codePoints {};
    for (int i = 0; i < kSheetCodes; ++i)
        codePoints[std::size_t(i)] = codePointForByte(glyphs, static_cast<std::uint8_t>(kSheetFirstCode + i));
    return codePoints;
}

std::vector<std::uint8_t> compressFontSheet(const std::vector<std::uint8_t>& d)
{
    std::vector<std::uint8_t> out(8, 0);
    const std::size_t n = d.size();
    if (n > 0) {
        std::uint8_t a = d[0];
        bool pending = true;
        unsigned k = 0;
        for (std::size_t i = 1; i < n; ++i) {
            if (d[i] == a) {
                if (++k == 255) {
                    out.insert(out.end(), { a, a, 255 });
                    k = 0;
                    if (i + 1 < n) {
                        a = d[++i]; // a full run ends it; the next byte starts a new one
                    } else {
                        pending = false;
                    }
                }
            } else {
                out.push_back(a);
                if (k > 0)
                    out.insert(out.end(), { a, static_cast<std::uint8_t>(k) });
                k = 0;
                a = d[i];
            }
        }
        if (k > 0)
            out.insert(out.end(), { a, a, static_cast<std::uint8_t>(k) });
        else if (pending)
            out.push_back(a);
    }
    const auto length = static_cast<std::uint32_t>(n);
    const auto coded = static_cast<std::uint32_t>(out.size() - 8);
    for (int i = 0; i < 4; ++i) {
        out[std::size_t(i)] = static_cast<std::uint8_t>(length >> (8 * i));
        out[std::size_t(4 + i)] = static_cast<std::uint8_t>(coded >> (8 * i));
    }
    return out;
}
