// Smart colours, colour sources, groups and text forms.
#include "vork/widgets/colour.h"

#include "vork/base/exception.h"
#include "vork/base/format.h"
#include "vork/thread/app.h"
#include "vork/value/colour_text.h"

#include <wx/colour.h>
#include <wx/settings.h>

#include <algorithm>
#include <list>
#include <mutex>

namespace vork::gui::wx {

void IColourObserver::sourceReplaced(IColourSource*, IColourSource*) { }

// ---- observer list

SmartColourBase::~SmartColourBase() = default;

void SmartColourBase::addObserver(IColourObserver* observer)
{
    observers_.add(observer);
}

void SmartColourBase::removeObserver(IColourObserver* observer)
{
    observers_.remove(observer);
}

std::size_t SmartColourBase::observerCount() const
{
    return observers_.size();
}

void SmartColourBase::notifyChanged()
{
    observers_.forEach([this](IColourObserver* o) { o->colourChanged(this); });
}

void SmartColourBase::notifyReplaced(IColourSource* replacement)
{
    observers_.drain([this, replacement](IColourObserver* o) { o->sourceReplaced(this, replacement); });
}

// ---- text forms

String colourToText(const Rgba& c)
{
    String out;
    colourToDecimalText(c, out);
    return out;
}

wxColour toWxColour(const Rgba& c)
{
    return wxColour(c.red, c.green, c.blue, c.alpha);
}

Rgba fromWxColour(const wxColour& c)
{
    return { c.Red(), c.Green(), c.Blue(), c.Alpha() };
}

wxColour contrastColour(const wxColour& c)
{
    double luma = 0.299 * c.Red() + 0.587 * c.Green() + 0.114 * c.Blue();
    return luma > 127 ? *wxBLACK : *wxWHITE;
}

// ---- SmartColour

SmartColour::SmartColour()
    : SmartColour(&InvalidColourSource::instance(), Follow {})
{
}

SmartColour::SmartColour(IColourSource* source, Follow)
{
    source_ = defaultSource_ = source;
    attach(source);
    Rgba c = opaqueBlack;
    source->getColour(c);
    value_ = defaultValue_ = c;
}

SmartColour::SmartColour(IColourSource& source)
    : SmartColour(&source, Follow {})
{
}

SmartColour::SmartColour(IColourSource* source)
    : SmartColour(source ? source : &InvalidColourSource::instance(), Follow {})
{
}

SmartColour::SmartColour(const Rgba& value)
    : value_(value)
    , defaultValue_(value)
{
}

SmartColour::SmartColour(const wxColour& value)
    : SmartColour(fromWxColour(value))
{
}

SmartColour::SmartColour(int systemIndex)
    : SmartColour(ColourGroupSystem::instance().get(systemIndex), Follow {})
{
}

SmartColour::SmartColour(const char* text)
{
    String t(text);
    Rgba v = opaqueBlack;
    if (colourFromText(t.trimmed(), v)) {
        value_ = defaultValue_ = v;
        return;
    }
    fromString(t, *this);
}

SmartColour::SmartColour(const SmartColour& other)
    : SmartColourBase()
    , IColourObserver()
    , value_(other.value_)
{
    assign(other);
    copyDefault(other);
}

SmartColour::~SmartColour()
{
    detach(source_);
    if (defaultSource_ != source_)
        detach(defaultSource_);
    notifyReplaced(source_);
}

SmartColour& SmartColour::operator=(const SmartColour& other)
{
    if (this != &other)
        assign(other);
    return *this;
}

SmartColour& SmartColour::operator=(IColourSource* source)
{
    if (source != this)
        setSource(source);
    return *this;
}

void SmartColour::attach(IColourSource* s)
{
    if (s && s != this)
        s->addObserver(this);
}

void SmartColour::detach(IColourSource* s)
{
    if (s && s != this)
        s->removeObserver(this);
}

void SmartColour::setSource(IColourSource* s)
{
    if (s == source_)
        return;
    if (s && s->dependsOn(this))
        throw CircularReferenceError(translate("SmartColour: Circular reference detected."));
    if (source_ != defaultSource_)
        detach(source_);
    source_ = s;
    if (!s)
        return;
    if (s != defaultSource_)
        attach(s);
    Rgba c = opaqueBlack;
    s->getColour(c);
    setValue(c);
}

void SmartColour::setColour(const Rgba& v)
{
    if (source_) {
        if (source_ != defaultSource_)
            detach(source_);
        source_ = nullptr;
    }
    setValue(v);
}

void SmartColour::setValue(const Rgba& v)
{
    if (v == value_)
        return;
    value_ = v;
    notifyChanged();
}

void SmartColour::assign(const SmartColour& other)
{
    setSource(other.source_);
    setValue(other.value_);
}

void SmartColour::setDefaultSource(IColourSource* s)
{
    if (defaultSource_ && defaultSource_ != source_) {
        if (s == defaultSource_)
            return;
        detach(defaultSource_);
    }
    defaultSource_ = s;
    if (!s)
        return;
    if (s != source_)
        attach(s);
    Rgba c = opaqueBlack;
    s->getColour(c);
    defaultValue_ = c;
}

void SmartColour::copyDefault(const SmartColour& other)
{
    setDefaultSource(other.defaultSource_);
    defaultValue_ = other.defaultValue_;
}

void SmartColour::makeCurrentDefault()
{
    if (source_ != defaultSource_) {
        detach(defaultSource_);
        defaultSource_ = source_;
    }
    defaultValue_ = value_;
}

void SmartColour::resetToDefault()
{
    if (source_ && source_ == defaultSource_)
        return;
    if (source_ != defaultSource_)
        detach(source_);
    IColourSource* s = defaultSource_ == &InvalidColourSource::instance() ? nullptr : defaultSource_;
    source_ = s;
    if (s) {
        Rgba c = opaqueBlack;
        s->getColour(c);
        value_ = c;
    } else {
        value_ = defaultValue_;
    }
    notifyChanged();
}

bool SmartColour::operator==(const SmartColour& other) const
{
    if (source_)
        return other.source_ == source_;
    return !other.source_ && value_ == other.value_;
}

wxColour SmartColour::colour() const
{
    return toWxColour(value_);
}

void SmartColour::getName(String& out) const
{
    if (source_)
        source_->getName(out);
    else
        out = colourToText(value_);
}

void SmartColour::getPath(String& out) const
{
    if (source_)
        source_->getPath(out);
    else
        out = colourToText(value_);
}

bool SmartColour::dependsOn(const IColourSource* other) const
{
    return other == this || (source_ && source_->dependsOn(other));
}

void SmartColour::colourChanged(IColourSource* s)
{
    if (s != source_)
        return;
    Rgba c = opaqueBlack;
    s->getColour(c);
    setValue(c);
}

void SmartColour::sourceReplaced(IColourSource* old, IColourSource* replacement)
{
    bool wasSource = old == source_;
    bool wasDefault = old == defaultSource_;
    if (wasSource)
        setSource(replacement);
    if (wasDefault)
        setDefaultSource(replacement);
}

bool SmartColour::fromString(const String& text, SmartColour& out)
{
    std::list<String> parts;
    splitString(parts, text, L'/', false);
    if (parts.empty()) {
        out = SmartColour();
        return false;
    }
    if (parts.size() == 1) {
        Rgba v = opaqueBlack;
        bool ok = colourFromText(parts.front().trimmed(), v);
        out.setColour(v);
        return ok;
    }
    auto it = parts.begin();
    int g = ColourGroupRegistry::indexOf(*it++);
    ColourGroup* group = g < 0 ? nullptr : ColourGroupRegistry::at(g);
    int e = group ? group->indexOfName(*it) : -1;
    if (e < 0) {
        out = SmartColour();
        return false;
    }
    out.setSource(group->get(e));
    return true;
}

SmartColour SmartColour::tint(IColourSource* a, IColourSource* b, double factor)
{
    return SmartColour(new ColourSourceTint(a, b, float(factor)), Follow {});
}

// ---- sources

InvalidColourSource& InvalidColourSource::instance()
{
    static InvalidColourSource source;
    return source;
}

InvalidColourSource::~InvalidColourSource()
{
    notifyReplaced(nullptr);
}

ColourSourceStatic::ColourSourceStatic(const Rgba& colour, const wchar_t* name)
    : colour_(colour)
    , name_(name)
{
}

ColourSourceStatic::~ColourSourceStatic()
{
    notifyReplaced(nullptr);
}

void ColourSourceStatic::getPath(String& out) const
{
    ColourGroupStatic::namedInstance().getPath(this, out);
}

ColourSourceSystem::ColourSourceSystem(int index, const wchar_t* name)
    : index_(index)
    , name_(name)
{
}

ColourSourceSystem::~ColourSourceSystem()
{
    notifyReplaced(nullptr);
}

void ColourSourceSystem::getColour(Rgba& out) const
{
    if (override_.alpha != 0) {
        out = override_;
        return;
    }
    out = fromWxColour(wxSystemSettings::GetColour(wxSystemColour(index_)));
}

void ColourSourceSystem::getPath(String& out) const
{
    ColourGroupSystem::instance().getPath(this, out);
}

ColourSourceTint::ColourSourceTint(IColourSource* a, IColourSource* b, float factor)
    : sourceA_(a)
    , sourceB_(b)
    , factor_(factor)
{
    if (a)
        a->addObserver(this);
    if (b)
        b->addObserver(this);
    mix();
}

ColourSourceTint::~ColourSourceTint()
{
    if (sourceA_)
        sourceA_->removeObserver(this);
    if (sourceB_ && sourceB_ != sourceA_)
        sourceB_->removeObserver(this);
}

void ColourSourceTint::addObserver(IColourObserver* observer)
{
    ++observerCount_;
    SmartColourBase::addObserver(observer);
}

void ColourSourceTint::removeObserver(IColourObserver* observer)
{
    SmartColourBase::removeObserver(observer);
    if (--observerCount_ == 0)
        delete this;
}

void ColourSourceTint::mix()
{
    Rgba a = opaqueBlack, b = opaqueBlack;
    if (sourceA_)
        sourceA_->getColour(a);
    if (sourceB_)
        sourceB_->getColour(b);
    double f = factor_;
    auto channel = [f](int x, int y) { return std::uint8_t(int(x + (y - x) * f)); };
    Rgba v { channel(a.red, b.red), channel(a.green, b.green), channel(a.blue, b.blue),
        channel(a.alpha, b.alpha) };
    if (v == value_)
        return;
    value_ = v;
    notifyChanged();
}

void ColourSourceTint::colourChanged(IColourSource*)
{
    mix();
}

void ColourSourceTint::sourceReplaced(IColourSource* old, IColourSource* replacement)
{
    if (sourceA_ == old) {
        if (sourceB_ != old)
            old->removeObserver(this);
        sourceA_ = replacement;
        if (replacement && sourceB_ != replacement)
            replacement->addObserver(this);
    }
    if (sourceB_ == old) {
        if (sourceA_ != old)
            old->removeObserver(this);
        sourceB_ = replacement;
        if (replacement && sourceA_ != replacement)
            replacement->addObserver(this);
    }
}

namespace {
String pathOrEmpty(const IColourSource* s, bool name)
{
    String out;
    if (s) {
        if (name)
            s->getName(out);
        else
            s->getPath(out);
    }
    return out;
}
} // namespace

void ColourSourceTint::getName(String& out) const
{
    out = String("tint(") + pathOrEmpty(sourceA_, true) + ", " + pathOrEmpty(sourceB_, true) + ")";
}

void ColourSourceTint::getPath(String& out) const
{
    out = String("tint(") + pathOrEmpty(sourceA_, false) + ", " + pathOrEmpty(sourceB_, false) + ")";
}

bool ColourSourceTint::dependsOn(const IColourSource* other) const
{
    return other == this || (sourceA_ && sourceA_->dependsOn(other))
        || (sourceB_ && sourceB_->dependsOn(other));
}

ColourSourceCustomBase::ColourSourceCustomBase(const SmartColour& colour, const String& name)
    : colour_(colour)
    , name_(name)
{
    colour_.addObserver(this);
}

ColourSourceCustomBase::~ColourSourceCustomBase()
{
    colour_.removeObserver(this);
    notifyReplaced(nullptr);
}

bool ColourSourceCustomBase::dependsOn(const IColourSource* other) const
{
    return other == this || colour_.dependsOn(other);
}

void ColourSourceCustomBase::colourChanged(IColourSource* s)
{
    if (s == &colour_)
        notifyChanged();
}

ColourSourcePreference::ColourSourcePreference(SmartColour& follow, const String& name)
    : ColourSourceCustomBase(SmartColour(follow), name)
{
    colour_.setSource(&follow);
    colour_.setDefaultSource(&follow);
}

void ColourSourcePreference::getPath(String& out) const
{
    ColourGroupPreferences::instance().getPath(this, out);
}

// ---- groups

ColourGroup::ColourGroup(const String& name)
    : name_(name)
{
}

ColourGroup::~ColourGroup() = default;

void ColourGroup::getPath(const IColourSource* entry, String& out) const
{
    String entryName;
    entry->getName(entryName);
    out = name_ + "/" + entryName;
}

int ColourGroup::indexOfColour(const Rgba& colour) const
{
    for (int i = 0; i < size(); ++i) {
        Rgba c = opaqueBlack;
        get(i)->getColour(c);
        if (c == colour)
            return i;
    }
    return -1;
}

int ColourGroup::indexOfName(const String& name) const
{
    String entryName;
    for (int i = 0; i < size(); ++i) {
        get(i)->getName(entryName);
        if (entryName == name)
            return i;
    }
    static const wchar_t* const aliases[][2] = {
        { L"VorkCharcoal", L"Charcoal" },
        { L"VorkCharcoalDark", L"CharcoalDark" },
        { L"VorkCharcoalMediumLight", L"CharcoalMediumLight" },
        { L"VorkCharcoalLight", L"CharcoalLight" },
        { L"VorkYellow", L"GoldenYellow" },
    };
    if (name.startsWith("Vork"))
        for (const auto& a : aliases)
            if (name == a[0])
                return indexOfName(a[1]);
    return -1;
}

namespace {
const wchar_t* const systemNames[31] = {
    L"Scrollbar",
    L"Desktop",
    L"ActiveCaption",
    L"InactiveCaption",
    L"Menu",
    L"Window",
    L"WindowFrame",
    L"MenuText",
    L"WindowText",
    L"CaptionText",
    L"ActiveBorder",
    L"InactiveBorder",
    L"AppWorkspace",
    L"Highlight",
    L"HighlightText",
    L"ButtonFace",
    L"ButtonShadow",
    L"GrayText",
    L"ButtonText",
    L"InactiveCaptionText",
    L"ButtonHighlight",
    L"ControlDark",
    L"ControlLight",
    L"InfoText",
    L"InfoBackground",
    L"ListBox",
    L"HotLight",
    L"ActiveCaptionGradient",
    L"InactiveCaptionGradient",
    L"MenuHighlight",
    L"MenuBar",
};

struct NamedEntry
{
    const wchar_t* name;
    unsigned rgb;
};

// The Named group in index order.
const NamedEntry namedColours[146] = {
    { L"AliceBlue", 0xF0F8FF },
    { L"AntiqueWhite", 0xFAEBD7 },
    { L"Aqua", 0x00FFFF },
    { L"Aquamarine", 0x7FFFD4 },
    { L"Azure", 0xF0FFFF },
    { L"Beige", 0xF5F5DC },
    { L"Bisque", 0xFFE4C4 },
    { L"Black", 0x000000 },
    { L"BlanchedAlmond", 0xFFEBCD },
    { L"Blue", 0x0000FF },
    { L"BlueViolet", 0x8A2BE2 },
    { L"Brown", 0xA52A2A },
    { L"Burlywood", 0xDEB887 },
    { L"CadetBlue", 0x5F9EA0 },
    { L"Chartreuse", 0x7FFF00 },
    { L"Chocolate", 0xD2691E },
    { L"Coral", 0xFF7F50 },
    { L"CornflowerBlue", 0x6495ED },
    { L"Cornsilk", 0xFFF8DC },
    { L"Crimson", 0xDC143C },
    { L"Cyan", 0x00FFFF },
    { L"DarkBlue", 0x00008B },
    { L"DarkCyan", 0x008B8B },
    { L"DarkGoldenRod", 0xB8860B },
    { L"DarkGray", 0xA9A9A9 },
    { L"DarkGreen", 0x006400 },
    { L"DarkKhaki", 0xBDB76B },
    { L"DarkMagenta", 0x8B008B },
    { L"DarkOliveGreen", 0x556B2F },
    { L"DarkOrange", 0xFF8C00 },
    { L"DarkOrchid", 0x9932CC },
    { L"DarkRed", 0x8B0000 },
    { L"DarkSalmon", 0xE9967A },
    { L"DarkSeaGreen", 0x8FBC8B },
    { L"DarkSlateBlue", 0x483D8B },
    { L"DarkSlateGray", 0x2F4F4F },
    { L"DarkTurquoise", 0x00CED1 },
    { L"DarkViolet", 0x9400D3 },
    { L"DeepPink", 0xFF1493 },
    { L"DeepSkyBlue", 0x00BFFF },
    { L"DimGray", 0x696969 },
    { L"DodgerBlue", 0x1E90FF },
    { L"FireBrick", 0xB22222 },
    { L"FloralWhite", 0xFFFAF0 },
    { L"ForestGreen", 0x228B22 },
    { L"Fuchsia", 0xFF00FF },
    { L"Gainsboro", 0xDCDCDC },
    { L"Charcoal", 0x2C3B3E },
    { L"CharcoalDark", 0x161D1F },
    { L"CharcoalMediumLight", 0x4A6368 },
    { L"CharcoalLight", 0x618289 },
    { L"GoldenYellow", 0xFDB813 },
    { L"GhostWhite", 0xF8F8FF },
    { L"Gold", 0xFFD700 },
    { L"GoldenRod", 0xDAA520 },
    { L"Gray", 0x808080 },
    { L"Green", 0x008000 },
    { L"GreenYellow", 0xADFF2F },
    { L"HoneyDew", 0xF0FFF0 },
    { L"HotPink", 0xFF69B4 },
    { L"IndianRed", 0xCD5C5C },
    { L"Indigo", 0x4B0082 },
    { L"Ivory", 0xFFFFF0 },
    { L"Khaki", 0xF0E68C },
    { L"Lavender", 0xE6E6FA },
    { L"LavenderBlush", 0xFFF0F5 },
    { L"Lawngreen", 0x7CFC00 },
    { L"LemonChiffon", 0xFFFACD },
    { L"LightBlue", 0xADD8E6 },
    { L"LightCoral", 0xF08080 },
    { L"LightCyan", 0xE0FFFF },
    { L"LightGoldenRodYellow", 0xFAFAD2 },
    { L"LightGreen", 0x90EE90 },
    { L"LightGray", 0xD3D3D3 },
    { L"LightPink", 0xFFB6C1 },
    { L"LightSalmon", 0xFFA07A },
    { L"LightSeaGreen", 0x20B2AA },
    { L"LightSkyBlue", 0x87CEFA },
    { L"LightSlateGray", 0x778899 },
    { L"LightSteelBlue", 0xB0C4DE },
    { L"LightYellow", 0xFFFFE0 },
    { L"Lime", 0x00FF00 },
    { L"LimeGreen", 0x32CD32 },
    { L"Linen", 0xFAF0E6 },
    { L"Magenta", 0xFF00FF },
    { L"Maroon", 0x800000 },
    { L"MediumAquamarine", 0x66CDAA },
    { L"MediumBlue", 0x0000CD },
    { L"MediumOrchid", 0xBA55D3 },
    { L"MediumPurple", 0x9370DB },
    { L"MediumSeaGreen", 0x3CB371 },
    { L"MediumSlateBlue", 0x7B68EE },
    { L"MediumSpringGreen", 0x00FA9A },
    { L"MediumTurquoise", 0x48D1CC },
    { L"MediumVioletRed", 0xC71585 },
    { L"MidnightBlue", 0x191970 },
    { L"MintCream", 0xF5FFFA },
    { L"MistyRose", 0xFFE4E1 },
    { L"Moccasin", 0xFFE4B5 },
    { L"NavajoWhite", 0xFFDEAD },
    { L"Navy", 0x000080 },
    { L"Navyblue", 0x9FAFDF },
    { L"OldLace", 0xFDF5E6 },
    { L"Olive", 0x808000 },
    { L"OliveDrab", 0x6B8E23 },
    { L"Orange", 0xFFA500 },
    { L"OrangeRed", 0xFF4500 },
    { L"Orchid", 0xDA70D6 },
    { L"PaleGoldenRod", 0xEEE8AA },
    { L"PaleGreen", 0x98FB98 },
    { L"PaleTurquoise", 0xAFEEEE },
    { L"PaleVioletRed", 0xDB7093 },
    { L"PapayaWhip", 0xFFEFD5 },
    { L"PeachPuff", 0xFFDAB9 },
    { L"Peru", 0xCD853F },
    { L"Pink", 0xFFC0CB },
    { L"Plum", 0xDDA0DD },
    { L"PowderBlue", 0xB0E0E6 },
    { L"Purple", 0x800080 },
    { L"Red", 0xFF0000 },
    { L"RosyBrown", 0xBC8F8F },
    { L"RoyalBlue", 0x4169E1 },
    { L"SaddleBrown", 0x8B4513 },
    { L"Salmon", 0xFA8072 },
    { L"SandyBrown", 0xF4A460 },
    { L"SeaGreen", 0x2E8B57 },
    { L"SeaShell", 0xFFF5EE },
    { L"Sienna", 0xA0522D },
    { L"Silver", 0xC0C0C0 },
    { L"SkyBlue", 0x87CEEB },
    { L"SlateBlue", 0x6A5ACD },
    { L"SlateGray", 0x708090 },
    { L"Snow", 0xFFFAFA },
    { L"SpringGreen", 0x00FF7F },
    { L"SteelBlue", 0x4682B4 },
    { L"Tan", 0xD2B48C },
    { L"Teal", 0x008080 },
    { L"Thistle", 0xD8BFD8 },
    { L"Tomato", 0xFF6347 },
    { L"Turquoise", 0x40E0D0 },
    { L"Violet", 0xEE82EE },
    { L"Wheat", 0xF5DEB3 },
    { L"White", 0xFFFFFF },
    { L"WhiteSmoke", 0xF5F5F5 },
    { L"Yellow", 0xFFFF00 },
    { L"YellowGreen", 0x9ACD32 },
};
} // namespace

ColourGroupSystem::ColourGroupSystem()
    : ColourGroup("System")
{
    for (int i = 0; i < 31; ++i)
        entries_.push_back(std::make_unique<ColourSourceSystem>(i, systemNames[i]));
    systemColoursChanged().connect(this, &ColourGroupSystem::notifyAll);
}

ColourGroupSystem& ColourGroupSystem::instance()
{
    static ColourGroupSystem group;
    return group;
}

IColourSource* ColourGroupSystem::get(int index) const
{
    return index >= 0 && index < 31 ? entries_[std::size_t(index)].get() : nullptr;
}

void ColourGroupSystem::setOverride(int index, const Rgba& value)
{
    auto* s = static_cast<ColourSourceSystem*>(instance().get(index));
    if (s)
        s->setOverride(value);
}

void setDarkSystemColours(bool dark)
{
    struct Entry
    {
        int index;
        std::uint32_t rgb;
    };
    static const Entry entries[] = {
        { 8, 0xF1F1F1 }, { 19, 0xF1F1F1 }, { 18, 0xF1F1F1 }, { 9, 0xFFFFFF }, { 12, 0x1E1E1E },
        { 5, 0x252526 }, { 4, 0x252526 }, { 15, 0x2D2D30 }, { 16, 0x3F3F46 }, { 20, 0x696972 },
    };
    for (const Entry& e : entries) {
        auto* source = static_cast<ColourSourceSystem*>(ColourGroupSystem::instance().get(e.index));
        const Rgba theme { std::uint8_t(e.rgb >> 16), std::uint8_t(e.rgb >> 8), std::uint8_t(e.rgb), 255 };
        const Rgba now = source->overrideValue();
        if (dark && now.alpha == 0)
            source->setOverride(theme);
        else if (!dark && now == theme)
            source->setOverride(Rgba {});
    }
    ColourGroupSystem::notifyAll();
}

void ColourGroupSystem::notifyAll()
{
    for (auto& s : instance().entries_)
        s->notifyObservers();
}

ColourGroupStatic::ColourGroupStatic()
    : ColourGroup("Named")
{
    for (const NamedEntry& e : namedColours)
        entries_.push_back(std::make_unique<ColourSourceStatic>(
            Rgba { std::uint8_t(e.rgb >> 16), std::uint8_t(e.rgb >> 8), std::uint8_t(e.rgb), 255 }, e.name));
}

ColourGroupStatic& ColourGroupStatic::namedInstance()
{
    static ColourGroupStatic group;
    return group;
}

IColourSource* ColourGroupStatic::find(const String& name)
{
    int i = namedInstance().indexOfName(name);
    return i < 0 ? nullptr : namedInstance().get(i);
}

int ColourGroupStatic::size() const
{
    return int(entries_.size());
}

IColourSource* ColourGroupStatic::get(int index) const
{
    return index >= 0 && index < size() ? entries_[std::size_t(index)].get() : nullptr;
}

ColourGroupCustomBase::~ColourGroupCustomBase()
{
    for (IColourSource* s : sources_)
        delete s;
}

IColourSource* ColourGroupCustomBase::get(int index) const
{
    return index >= 0 && index < size() ? sources_[std::size_t(index)] : nullptr;
}

void ColourGroupCustomBase::append(IColourSource* source)
{
    sources_.push_back(source);
}

ColourGroupPreferences::ColourGroupPreferences()
    : ColourGroupCustomBase("Preferences")
{
}

ColourGroupPreferences& ColourGroupPreferences::instance()
{
    static ColourGroupPreferences group;
    return group;
}

namespace {

std::vector<ColourGroup*>& registeredGroups()
{
    static std::vector<ColourGroup*> groups;
    return groups;
}

} // namespace

int ColourGroupRegistry::count()
{
    return 3 + int(registeredGroups().size());
}

void ColourGroupRegistry::add(ColourGroup* group)
{
    if (group && std::find(registeredGroups().begin(), registeredGroups().end(), group) == registeredGroups().end())
        registeredGroups().push_back(group);
}

void ColourGroupRegistry::remove(ColourGroup* group)
{
    auto& groups = registeredGroups();
    groups.erase(std::remove(groups.begin(), groups.end(), group), groups.end());
}

ColourGroup* ColourGroupRegistry::at(int index)
{
    switch (index) {
    case 0:
        return &ColourGroupSystem::instance();
    case 1:
        return &ColourGroupStatic::namedInstance();
    case 2:
        return &ColourGroupPreferences::instance();
    default:
        return index > 2 && index < count() ? registeredGroups()[std::size_t(index - 3)] : nullptr;
    }
}

int ColourGroupRegistry::indexOf(const String& name)
{
    for (int i = 0; i < count(); ++i)
        if (at(i)->name() == name)
            return i;
    return -1;
}

} // namespace vork::gui::wx
