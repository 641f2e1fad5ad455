// Smart colours: a colour value that stands alone or follows a colour source (a system colour, a
// named colour, a preference colour, a tint of two sources or another smart colour); sources tell
// their followers about changes. Colour groups and their registry give the text references
// "group/entry" used by settings.
#pragma once

#include "vork/base/string.h"
#include "vork/signals/guarded.h"
#include "vork/value/colour.h"
#include "vork/value/colour_text.h"
#include "vork/widgets/observer_list.h"

#include <cstdint>
#include <memory>
#include <vector>

class wxColour;

namespace vork::gui::wx {

using Rgba = ColourRgba<std::uint8_t>;
inline constexpr Rgba opaqueBlack { 0, 0, 0, 255 };

class IColourObserver;

class IColourSource
{
public:
    virtual ~IColourSource() = default;
    virtual void addObserver(IColourObserver* observer) = 0;
    virtual void removeObserver(IColourObserver* observer) = 0;
    virtual void getColour(Rgba& out) const = 0;
    virtual void getName(String& out) const = 0;
    virtual void getPath(String& out) const = 0;
    /// True when `other` is this source or a source it follows, directly or along its chain.
    virtual bool dependsOn(const IColourSource* other) const = 0;
};

class IColourObserver
{
public:
    virtual ~IColourObserver() = default;
    virtual void colourChanged(IColourSource* source) = 0;
    /// A followed source is being destroyed; `replacement` (may be null) should be followed instead.
    virtual void sourceReplaced(IColourSource* old, IColourSource* replacement);
};

/// The observer list: newest first; an observer may stand twice. Copies start with an empty list.
class SmartColourBase : public IColourSource
{
public:
    SmartColourBase() = default;
    SmartColourBase(const SmartColourBase&)
        : IColourSource()
    {
    }
    SmartColourBase& operator=(const SmartColourBase&) { return *this; }
    /// Frees the list without notifying anyone.
    ~SmartColourBase() override;
    void addObserver(IColourObserver* observer) override;
    void removeObserver(IColourObserver* observer) override;
    std::size_t observerCount() const;

protected:
    /// Observers must not detach themselves while being told of a change.
    void notifyChanged();
    /// Empties the list, telling each observer (most recent first) to follow `replacement`.
    void notifyReplaced(IColourSource* replacement);

private:
    ObserverList<IColourObserver> observers_;
};

class SmartColour : public SmartColourBase, public IColourObserver
{
public:
    /// Follows the invalid source (opaque black).
    SmartColour();
    explicit SmartColour(IColourSource& source);
    /// Null gives the same as SmartColour().
    explicit SmartColour(IColourSource* source);
    SmartColour(const Rgba& value);
    SmartColour(const wxColour& value);
    /// Follows the system colour of that index (0..30).
    SmartColour(int systemIndex);
    /// Colour text gives a fixed colour; other text is read as a reference (fromString).
    SmartColour(const char* text);
    SmartColour(const SmartColour& other);
    /// Detaches, then hands every follower this colour's source (or none).
    ~SmartColour() override;

    SmartColour& operator=(const SmartColour& other);
    SmartColour& operator=(IColourSource* source);

    /// Follows `source` (null fixes the current value). Throws CircularReferenceError when the
    /// source depends on this colour; nothing changes then.
    void setSource(IColourSource* source);
    /// Fixes the colour at `value`.
    void setColour(const Rgba& value);
    /// Stores a value and tells the followers when it changed; keeps the source.
    void setValue(const Rgba& value);
    /// Follows what `other` follows and takes its value.
    void assign(const SmartColour& other);
    void setDefaultSource(IColourSource* source);
    void copyDefault(const SmartColour& other);
    void makeCurrentDefault();
    /// Follows the default source again (or takes the default value); always notifies.
    void resetToDefault();

    bool operator==(const SmartColour& other) const;

    const Rgba& value() const { return value_; }
    IColourSource* source() const { return source_; }
    const Rgba& defaultValue() const { return defaultValue_; }
    IColourSource* defaultSource() const { return defaultSource_; }
    wxColour colour() const;

    /// Reads colour text or a "group/entry" reference into `out`; false when nothing valid was read.
    static bool fromString(const String& text, SmartColour& out);
    /// A colour that follows a new tint of a and b (a + (b - a) x factor).
    static SmartColour tint(IColourSource* a, IColourSource* b, double factor);

    void getColour(Rgba& out) const override { out = value_; }
    void getName(String& out) const override;
    void getPath(String& out) const override;
    bool dependsOn(const IColourSource* other) const override;
    void colourChanged(IColourSource* source) override;
    void sourceReplaced(IColourSource* old, IColourSource* replacement) override;

private:
    struct Follow
    {
    };
    SmartColour(IColourSource* source, Follow);
    void attach(IColourSource* source);
    void detach(IColourSource* source);

    Rgba value_ = opaqueBlack;
    IColourSource* source_ = nullptr;
    Rgba defaultValue_ = opaqueBlack;
    IColourSource* defaultSource_ = nullptr;
};

/// Stands for no colour: opaque black, empty name and path.
class InvalidColourSource : public SmartColourBase
{
public:
    static InvalidColourSource& instance();
    ~InvalidColourSource() override;
    void getColour(Rgba& out) const override { out = opaqueBlack; }
    void getName(String& out) const override { out.clear(); }
    void getPath(String& out) const override { out.clear(); }
    bool dependsOn(const IColourSource* other) const override { return other == this; }
};

/// An entry of the Named group.
class ColourSourceStatic : public SmartColourBase
{
public:
    ColourSourceStatic(const Rgba& colour, const wchar_t* name);
    ~ColourSourceStatic() override;
    void getColour(Rgba& out) const override { out = colour_; }
    void getName(String& out) const override { out = name_; }
    void getPath(String& out) const override;
    bool dependsOn(const IColourSource* other) const override { return other == this; }

private:
    Rgba colour_;
    const wchar_t* name_;
};

/// A system colour; an override with non-zero alpha replaces the toolkit's colour.
class ColourSourceSystem : public SmartColourBase
{
public:
    ColourSourceSystem(int index, const wchar_t* name);
    ~ColourSourceSystem() override;
    void getColour(Rgba& out) const override;
    void getName(String& out) const override { out = name_; }
    void getPath(String& out) const override;
    bool dependsOn(const IColourSource* other) const override { return other == this; }
    void setOverride(const Rgba& value) { override_ = value; }
    /// The value put over the toolkit's (alpha 0: none).
    const Rgba& overrideValue() const { return override_; }
    void notifyObservers() { notifyChanged(); }

private:
    int index_;
    const wchar_t* name_;
    Rgba override_ {};
};

/// A mix of two sources, owned by its observers: deleted when the last one detaches.
class ColourSourceTint : public SmartColourBase, public IColourObserver
{
public:
    ColourSourceTint(IColourSource* a, IColourSource* b, float factor);
    ~ColourSourceTint() override;
    void addObserver(IColourObserver* observer) override;
    void removeObserver(IColourObserver* observer) override;
    void getColour(Rgba& out) const override { out = value_; }
    void getName(String& out) const override;
    void getPath(String& out) const override;
    bool dependsOn(const IColourSource* other) const override;
    void colourChanged(IColourSource* source) override;
    void sourceReplaced(IColourSource* old, IColourSource* replacement) override;

private:
    void mix();
    Rgba value_ {};
    IColourSource* sourceA_;
    IColourSource* sourceB_;
    float factor_;
    int observerCount_ = 0;
};

/// A named source whose colour is a smart colour of its own.
class ColourSourceCustomBase : public SmartColourBase, public IColourObserver
{
public:
    ColourSourceCustomBase(const SmartColour& colour, const String& name);
    ~ColourSourceCustomBase() override;
    void getColour(Rgba& out) const override { out = colour_.value(); }
    void getName(String& out) const override { out = name_; }
    bool dependsOn(const IColourSource* other) const override;
    void colourChanged(IColourSource* source) override;
    void sourceReplaced(IColourSource*, IColourSource*) override { }
    SmartColour& colour() { return colour_; }

protected:
    SmartColour colour_;
    String name_;
};

/// An application preference colour; its own colour follows the given one.
class ColourSourcePreference : public ColourSourceCustomBase
{
public:
    ColourSourcePreference(SmartColour& follow, const String& name);
    void getPath(String& out) const override;
};

class ColourGroup : public GuardedObject
{
public:
    explicit ColourGroup(const String& name);
    ~ColourGroup() override;
    const String& name() const { return name_; }
    /// Group name, "/", entry name.
    virtual void getPath(const IColourSource* entry, String& out) const;
    virtual int size() const = 0;
    virtual IColourSource* get(int index) const = 0;
    /// First entry of exactly that colour, else -1.
    virtual int indexOfColour(const Rgba& colour) const;
    /// First entry of exactly that name (then the legacy "Vork..." aliases), else -1.
    virtual int indexOfName(const String& name) const;

private:
    String name_;
};

class ColourGroupSystem : public ColourGroup
{
public:
    static ColourGroupSystem& instance();
    static void setOverride(int index, const Rgba& value);
    /// Tells the followers of every system colour, in index order.
    static void notifyAll();
    int size() const override { return 31; }
    IColourSource* get(int index) const override;

private:
    ColourGroupSystem();
    std::vector<std::unique_ptr<ColourSourceSystem>> entries_;
};

/// Puts the dark theme's system colours over what the toolkit reports (dark true) or takes them
/// away again, and tells every follower: window and menu #252526, window, caption and button text
/// #F1F1F1 (caption text #FFFFFF), workspace #1E1E1E, button face #2D2D30, shadow #3F3F46, button
/// highlight #696972. Highlight colours stay the toolkit's. A colour overridden otherwise is left
/// as it is, both ways.
void setDarkSystemColours(bool dark);

class ColourGroupStatic : public ColourGroup
{
public:
    static ColourGroupStatic& namedInstance();
    /// The Named source of that name (aliases included), else null.
    static IColourSource* find(const String& name);
    int size() const override;
    IColourSource* get(int index) const override;

private:
    ColourGroupStatic();
    std::vector<std::unique_ptr<ColourSourceStatic>> entries_;
};

class ColourGroupCustomBase : public ColourGroup
{
public:
    using ColourGroup::ColourGroup;
    /// Deletes the owned sources (each tells its followers) in list order.
    ~ColourGroupCustomBase() override;
    int size() const override { return int(sources_.size()); }
    IColourSource* get(int index) const override;
    /// Takes ownership of a source at the end.
    void append(IColourSource* source);

private:
    std::vector<IColourSource*> sources_;
};

class ColourGroupPreferences : public ColourGroupCustomBase
{
public:
    static ColourGroupPreferences& instance();

private:
    ColourGroupPreferences();
};

/// System (0), Named (1), Preferences (2), then the added groups in the order they were added.
class ColourGroupRegistry
{
public:
    /// Appends a group (not owned; a group already listed stays where it is).
    static void add(ColourGroup* group);
    /// Takes a group out of the list (its owner does this before the group dies).
    static void remove(ColourGroup* group);
    static int count();
    static ColourGroup* at(int index);
    static int indexOf(const String& name);
};

/// "r, g, b" for opaque colours, else "r, g, b, a" (vork::colourToDecimalText).
String colourToText(const Rgba& colour);
/// Reads "#RRGGBB", "#AARRGGBB" or three or four comma-separated numbers; with three numbers the
/// alpha stays. False on failure (channels read before the failure stay).
using vork::colourFromText;
wxColour toWxColour(const Rgba& colour);
Rgba fromWxColour(const wxColour& colour);

/// Stock black when the colour's luma is above 127, else stock white.
wxColour contrastColour(const wxColour& colour);

} // namespace vork::gui::wx
