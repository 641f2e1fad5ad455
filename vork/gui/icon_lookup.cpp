// Icon lookups in the application's resource index.
#include "vork/gui/icon_lookup.h"

#include "vork/base/exception.h"
#include "vork/base/log.h"
#include "vork/process/resource_index.h"
#include "vork/thread/app.h"
#include "vork/widgets/colour.h"
#include "vork/widgets/svg_picture.h"

#include <cstring>
#include <exception>
#include <string_view>

namespace vork::gui::wx {

namespace {

// Every lookup goes through this function, so a missing App ends in one exception instead of a
// null dereference further on. Nothing here keeps the returned reference between calls.
const ResourceIndex& appResources()
{
    if (!theApp)
        throw InternalException("App pointer invalid");
    return theApp->resources();
}

bool hasPng(const std::string& name)
{
    return appResources().variants("png", name) != nullptr;
}

// The source reads resourceName while the icon carries the name that was asked for. The two differ
// for "__" resources: asking for "a.png" can load "__a.png" and still give an icon named "a.png".
Icon pngIcon(const std::string& resourceName, const String& name)
{
    return Icon(std::make_shared<IconSourcePng>(resourceName, &appResources()), name);
}

// "zoom-in.png" without a PNG is drawn from "zoom-in.svg"; null when there is none or it does not parse.
Icon drawnIcon(const std::string& name)
{
    constexpr std::string_view png = ".png";
    // The size test comes first because the sizes are unsigned: a shorter name would make the
    // subtraction wrap. It also turns away a bare ".png", which has no stem. "a.png" has 5
    // characters, so its last 4 are compared from index 1.
    if (name.size() <= png.size() || name.compare(name.size() - png.size(), png.size(), png) != 0)
        return Icon();
    const std::string svgName = name.substr(0, name.size() - png.size()) + ".svg";
    const ResourceIndex::Variants* variants = appResources().variants("svg", svgName);
    if (!variants || variants->empty())
        return Icon();
    // A drawing that does not parse is logged and then falls through to the null icon, so callers
    // handle it like a missing one.
    try {
        const ResourceEntry& first = variants->front();
        auto picture = SvgPicture::create();
        picture->parseXml(std::string_view(static_cast<const char*>(first.data), std::size_t(first.size)));
        return Icon(std::make_shared<IconSourceSvg>(std::move(picture)), String::fromUtf8(name.data(), name.size()));
    } catch (const std::exception& e) {
        logging::logError("FindPng(", String::fromUtf8(svgName.data(), svgName.size()) + "): "
                + String::fromUtf8(e.what(), std::strlen(e.what())));
    }
    return Icon();
}

// The plain name, then "__" + name, then the drawing of that name; the null icon when none exists.
Icon lookUpPng(const std::string& name)
{
    if (hasPng(name))
        return pngIcon(name, String::fromUtf8(name.data(), name.size()));
    const std::string fullColour = "__" + name;
    if (hasPng(fullColour))
        return pngIcon(fullColour, String::fromUtf8(name.data(), name.size()));
    return drawnIcon(name);
}

// The "dark-" PNG; a drawn dark variant only where there is no plain PNG to recolour.
Icon darkVariant(const String& name)
{
    const std::string dark = "dark-" + toUtf8(name);
    // Returning null here lets the callers tint or invert the plain PNG, even if a drawn "dark-"
    // picture exists. Only the unprefixed plain name counts: with just "__a.png" present, the
    // lookup goes on and may still find the drawing.
    if (!hasPng(dark) && !hasPng("__" + dark) && hasPng(toUtf8(name)))
        return Icon();
    return lookUpPng(dark);
}

} // namespace

Icon FindPng(const std::string& name)
{
    Icon icon = lookUpPng(name);
    // The warning sits here and not in lookUpPng, because darkVariant calls lookUpPng directly and
    // a missing dark variant is an ordinary case.
    if (icon.isNull())
        logging::logWarning("FindPng: Resource not found: ", String::fromUtf8(name.data(), name.size()));
    return icon;
}

Icon FindPng(const String& name)
{
    return FindPng(toUtf8(name));
}

Icon FindPng(const char* name)
{
    // A null pointer is looked up as an empty name, since building a std::string from null is
    // undefined.
    return FindPng(std::string(name ? name : ""));
}

std::shared_ptr<SvgPicture> FindSvg(const std::string& name)
{
    const String shown = String::fromUtf8(name.data(), name.size());
    const ResourceIndex::Variants* variants = appResources().variants("svg", name);
    if (!variants || variants->empty()) {
        logging::logWarning("FindSvg: Resource not found: ", shown);
        return nullptr;
    }
    try {
        const ResourceEntry& first = variants->front();
        std::string text(static_cast<const char*>(first.data), static_cast<std::size_t>(first.size));
        auto picture = std::make_shared<SvgPicture>();
        picture->parseXml(text);
        return picture;
    } catch (const std::exception& e) {
        logging::logError("FindSvg(", shown + "): " + String::fromUtf8(e.what(), std::strlen(e.what())));
    } catch (...) {
        // Exceptions not derived from std::exception also end as a null result, so no parse
        // failure reaches the caller.
        logging::logError("FindSvg(", shown + "): <catch all>");
    }
    return nullptr;
}

Icon App::findThemedIcon(const String& name)
{
    appResources(); // no App: throws
    if (theApp->theme() == 0)
        return FindPng(name);
    Icon dark = darkVariant(name);
    if (!dark.isNull())
        return dark;
    Icon plain = FindPng(name);
    // An icon whose source name starts with "__" keeps its own colours in every theme; other plain
    // icons are tinted below.
    if (plain.isNull() || plain.sourceName().startsWith("__"))
        return plain;
    return Icon(
        std::make_shared<IconSourceColourized>(plain.source(), SmartColour(18).colour()), plain.name());
}

Icon findInvertedIcon(const String& name)
{
    // This lookup must stay ahead of the theme test: it throws when there is no App, before theApp
    // is dereferenced. It also means that a missing plain icon is logged even when a dark variant
    // is then returned.
    Icon plain = FindPng(name);
    if (theApp->theme() == 0)
        return plain;
    Icon dark = darkVariant(name);
    if (!dark.isNull())
        return dark;
    if (plain.isNull())
        return Icon();
    return Icon(std::make_shared<IconSourceInverted>(plain.source()), plain.name());
}

const ResourceEntry* findResource(const ResourceEntry& key)
{
    return appResources().find(key);
}

} // namespace vork::gui::wx
