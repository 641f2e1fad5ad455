// Font managers of gauges: FontManager, and FontManagerWx with its anti-aliasing mode and the list of
// faces drawn with ClearType, read from cleartype.ini in the all-users and the user's data folders.
#pragma once

#include <cstdint>
#include <map>

#include "trelliq/gauges/gauge_font.h"

/// What gauges measure their text through. (Metrics and the font cache come with the renderers.)
class FontManager
{
public:
    virtual ~FontManager();
};

/// The ClearType list matches faces without regard to letter case.
class FontManagerWx : public FontManager
{
public:
    enum ClearTypeMode : std::int32_t {
        ClearTypeAll = 0, ///< every face anti-aliased
        ClearTypeListed = 1, ///< only the faces of the ClearType list
    };
    enum Quality : int { NonAntialiased = 3, ClearTypeNatural = 6 };

    /// Loads the ClearType list: the built-in face "Vizora", then the section names of the two
    /// cleartype.ini files (a missing, unreadable or folder-valued file is skipped).
    explicit FontManagerWx(std::int32_t mode);
    ~FontManagerWx() override;
    FontManagerWx(const FontManagerWx&) = delete;
    FontManagerWx& operator=(const FontManagerWx&) = delete;

    std::int32_t mode() const { return mode_; }
    /// The rendering quality a face is drawn with: ClearType in mode 0 and for a listed face,
    /// otherwise without anti-aliasing.
    int quality(const vork::String& face) const;
    bool isClearTypeFace(const vork::String& face) const;

private:
    struct NoCase
    {
        bool operator()(const vork::String& a, const vork::String& b) const;
    };

    std::int32_t mode_;
    std::map<vork::String, bool, NoCase> clearType_;
};
