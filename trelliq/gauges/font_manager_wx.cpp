// The toolkit's font manager: ClearType list, font cache, metrics on a 1 x 1 bitmap, and the
// anti-aliasing switch of a device context's text.
#include "trelliq/gauges/font_manager_wx.h"

#include <algorithm>
#include <cwctype>
#include <stdexcept>

#include <dlfcn.h>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>

#include "platform/ini/ini.h"
#include "vork/files/paths.h"
#include "vork/files/special_folders.h"

namespace {

// pointSize is passed as a height in pixels, since this wxFont constructor takes a pixel size; the
// width of 0 leaves the width to the font. The face is a separate parameter because lookup may
// pass a shortened one.
wxFont makeFont(const vork::String& face, const GaugeFont& font)
{
    return wxFont(wxSize(0, font.pointSize), wxFONTFAMILY_DEFAULT,
        (font.style & GaugeFont::Italic) ? wxFONTSTYLE_ITALIC : wxFONTSTYLE_NORMAL,
        (font.style & GaugeFont::Bold) ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL,
        (font.style & GaugeFont::Underline) != 0, face);
}

/// The few calls of the drawing library behind the toolkit's device contexts that switch text
/// anti-aliasing; looked up in the running process, so nothing is linked for them.
struct TextOptionsApi
{
    using Create = void* (*)();
    using Destroy = void (*)(void*);
    using SetAntialias = void (*)(void*, int);
    using Apply = void (*)(void*, const void*);
    // The values of cairo's own antialias enumeration, repeated here because its header is not
    // included.
    enum : int { AntialiasNone = 1, AntialiasGray = 2 };

    TextOptionsApi()
    {
        // dlsym gives null for a name that no loaded library exports, so on a build without cairo
        // the pointers stay null and usable() is false.
        create = reinterpret_cast<Create>(dlsym(RTLD_DEFAULT, "cairo_font_options_create"));
        destroy = reinterpret_cast<Destroy>(dlsym(RTLD_DEFAULT, "cairo_font_options_destroy"));
        setAntialias = reinterpret_cast<SetAntialias>(dlsym(RTLD_DEFAULT, "cairo_font_options_set_antialias"));
        apply = reinterpret_cast<Apply>(dlsym(RTLD_DEFAULT, "cairo_set_font_options"));
    }
    bool usable() const { return create && destroy && setAntialias && apply; }

    Create create = nullptr;
    Destroy destroy = nullptr;
    SetAntialias setAntialias = nullptr;
    Apply apply = nullptr;
};

// The symbols are looked up once, at the first call, and the result is kept, even when nothing was
// found.
const TextOptionsApi& textOptionsApi()
{
    static const TextOptionsApi api;
    return api;
}

/// Measures on a 1 x 1 bitmap of its own.
class FontMetricsImplWxGdi final : public FontMetricsImpl
{
public:
    // One pixel is enough, because measuring does not depend on the bitmap's size; the device
    // context only needs some bitmap selected.
    FontMetricsImplWxGdi(const wxFont& font, bool antialiased)
        : bitmap_(1, 1, 24)
        , font_(font)
        , antialiased_(antialiased)
    {
        dc_.SelectObject(bitmap_);
        dc_.SetFont(font_);
    }
    // The bitmap is released before the members are destroyed, so it is not still selected when it
    // goes.
    ~FontMetricsImplWxGdi() override { dc_.SelectObject(wxNullBitmap); }

    GaugeSize textExtent(const vork::String& text) override
    {
        // Comparing the lengths first settles most misses cheaply. An empty text asked for before
        // any other matches the initial lastText_ and gets the initial lastSize_ without
        // measuring.
        if (text.length() == lastText_.length() && text == lastText_)
            return lastSize_;
        // Set before measuring, because anti-aliasing can change the extent of a text.
        setTextAntialiasing(dc_, antialiased_);
        const wxSize size = dc_.GetTextExtent(text);
        lastText_ = text;
        lastSize_ = { size.x, size.y };
        return lastSize_;
    }
    int charHeight() override
    {
        dc_.SetFont(font_);
        return dc_.GetCharHeight();
    }
    int lineHeight() override { return charHeight(); }

private:
    wxBitmap bitmap_;
    wxMemoryDC dc_;
    wxFont font_;
    bool antialiased_;
    vork::String lastText_;
    GaugeSize lastSize_;
};

} // namespace

// Makes a new font at each call with the full face name, past the cache and the length limit of
// FontManagerWx.
wxFont GaugeFont::toWxFont() const
{
    return makeFont(face, *this);
}

void setTextAntialiasing(wxDC& dc, bool antialiased)
{
    const TextOptionsApi& api = textOptionsApi();
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    // Where cairo draws, this is its cairo_t. A device context without a graphics context or a
    // native handle keeps its text setting.
    void* native = gc ? gc->GetNativeContext() : nullptr;
    if (!native || !api.usable())
        return;
    void* options = api.create();
    if (!options)
        return;
    api.setAntialias(options, antialiased ? TextOptionsApi::AntialiasGray : TextOptionsApi::AntialiasNone);
    api.apply(native, options);
    // cairo_set_font_options copies the options, so they can be released at once.
    api.destroy(options);
}

// A strict ordering by lower-case characters, as the map's key comparison requires; a face that is
// a prefix of another sorts first.
bool FontManagerWx::NoCase::operator()(const vork::String& a, const vork::String& b) const
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
        [](wchar_t x, wchar_t y) { return std::towlower(x) < std::towlower(y); });
}

FontManagerWx::FontManagerWx(std::int32_t mode)
    : mode_(mode)
{
    clearType_[vork::String("Vizora")] = true;
    for (int folder : { vork::FolderCommonAppData, vork::FolderAppData }) {
        const vork::String path = vork::joinPath(vork::getSpecialFolder(folder, true), "cleartype.ini");
        if (!vork::pathExists(path) || vork::isDirectory(path))
            continue;
        // A file that fails to load is skipped and the loop goes on, so a broken file in one
        // folder does not cost the faces of the other or stop the construction.
        try {
            for (const std::string& section :
                platform::ini::IniFile::fromFile(vork::nativePath(path)).sectionNames())
                if (!section.empty())
                    clearType_[vork::String::fromUtf8(section.data(), section.size())] = true;
        } catch (...) {
            // an unreadable file adds nothing
        }
    }
}

FontManagerWx::~FontManagerWx() = default;

bool FontManagerWx::isClearTypeFace(const vork::String& face) const
{
    return clearType_.count(face) != 0;
}

int FontManagerWx::quality(const vork::String& face) const
{
    // The mode is tested first: with ClearTypeAll the face is not looked up.
    if (mode_ == ClearTypeAll || isClearTypeFace(face))
        return ClearTypeNatural;
    return NonAntialiased;
}

// Finds or makes the entry of a font and moves it to the front, so the list runs from the most to
// the least recently used. After A, B and C it is C, B, A; asking for A again makes it A, C, B. An
// empty font gives null, which the callers must handle.
FontManagerWx::Entry* FontManagerWx::lookup(const GaugeFont& key)
{
    if (key.isEmpty())
        return nullptr;
    for (auto it = cache_.begin(); it != cache_.end(); ++it) {
        if (it->key == key) {
            // splice relinks the node without copying it, so the entry keeps its address and its
            // metrics.
            if (it != cache_.begin())
                cache_.splice(cache_.begin(), cache_, it);
            return &cache_.front();
        }
    }
    // Only the name given to wxFont is cut. The key keeps the full face, so two long names with
    // the same beginning get separate entries.
    const vork::String face = key.face.length() > maxFaceLength ? key.face.mid(0, maxFaceLength) : key.face;
    // The metrics stay null until metrics() is first asked for this font.
    cache_.push_front(Entry { key, makeFont(face, key), nullptr });
    return &cache_.front();
}

// An empty font gives wxNullFont here, whereas metrics() throws for it.
wxFont FontManagerWx::font(const GaugeFont& key)
{
    Entry* entry = lookup(key);
    return entry ? entry->font : wxNullFont;
}

std::shared_ptr<FontMetricsImpl> FontManagerWx::metrics(const GaugeFont& key)
{
    Entry* entry = lookup(key);
    if (!entry)
        throw std::domain_error("FontManagerWx unexpected cache fail");
    // Callers asking for the same font share one object, and with it the cached last text.
    // Anti-aliasing is decided here once, from the full face name.
    if (!entry->metrics)
        entry->metrics = std::make_shared<FontMetricsImplWxGdi>(entry->font, isAntialiased(key.face));
    return entry->metrics;
}

// Returns copies in the order of last use and leaves that order alone, as it does not go through
// lookup.
std::vector<GaugeFont> FontManagerWx::cachedFonts() const
{
    std::vector<GaugeFont> keys;
    for (const Entry& e : cache_)
        keys.push_back(e.key);
    return keys;
}
