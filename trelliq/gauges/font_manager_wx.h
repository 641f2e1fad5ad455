// FontManagerWx: the font cache of gauges over the toolkit's fonts, with the per-face choice of
// anti-aliasing read from the ClearType list (cleartype.ini in the all-users and the user's data
// folders), and its metrics objects.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>

#include <wx/font.h>

#include "trelliq/gauges/font_manager.h"

/// GUI thread only. Entries are never evicted; the cache lives as long as the manager.
class FontManagerWx : public FontManager
{
public:
    enum ClearTypeMode : std::int32_t {
        ClearTypeAll = 0, ///< every face anti-aliased
        ClearTypeListed = 1, ///< only the faces of the ClearType list
    };
    enum Quality : int { NonAntialiased = 3, ClearTypeNatural = 6 };
    /// The longest face name handed to the system.
    static constexpr std::size_t maxFaceLength = 31;

    /// Loads the ClearType list: the built-in face "Vizora", then the section names of the two
    /// cleartype.ini files (a missing, unreadable or folder-valued file is skipped).
    explicit FontManagerWx(std::int32_t mode);
    ~FontManagerWx() override;
    FontManagerWx(const FontManagerWx&) = delete;
    FontManagerWx& operator=(const FontManagerWx&) = delete;

    /// The null font for an empty face or height 0 (nothing cached then); else the cached font,
    /// made on first request with the face cut to maxFaceLength characters.
    wxFont font(const GaugeFont& font);
    std::shared_ptr<FontMetricsImpl> metrics(const GaugeFont& font) override;

    std::int32_t mode() const { return mode_; }
    /// The rendering quality a face is drawn with: ClearType in mode 0 and for a listed face,
    /// otherwise without anti-aliasing.
    int quality(const vork::String& face) const;
    bool isAntialiased(const vork::String& face) const { return quality(face) == ClearTypeNatural; }
    bool isClearTypeFace(const vork::String& face) const;

    /// Cache keys, most recently used first.
    std::vector<GaugeFont> cachedFonts() const;

private:
    struct NoCase
    {
        bool operator()(const vork::String& a, const vork::String& b) const;
    };
    struct Entry
    {
        GaugeFont key;
        wxFont font;
        std::shared_ptr<FontMetricsImpl> metrics;
    };

    /// The entry (moved to the front), made when missing; null for an empty record.
    Entry* lookup(const GaugeFont& font);

    std::int32_t mode_;
    std::map<vork::String, bool, NoCase> clearType_;
    std::list<Entry> cache_;
};

/// Applies anti-aliasing on or off to the text a device context draws from now on (through the
/// font options of its drawing context); nothing where the context does not allow it.
class wxDC;
void setTextAntialiasing(wxDC& dc, bool antialiased);
