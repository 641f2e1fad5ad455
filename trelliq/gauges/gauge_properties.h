// The properties of gauges as the property panel edits them: typed, undoable properties over a getter
// and a setter of a gauge, their combination over several gauges, and the property lists.
// No toolkit here: the panel makes its editors from a property's kind, text and choices.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "trelliq/gauges/colour_map.h"
#include "trelliq/gauges/gauge_font.h"
#include "trelliq/gauges/prop_info.h"
#include "trelliq/setup/channel_reference.h"
#include "vork/property/signed_int_policy.h"
#include "vork/signals/guarded.h"
#include "vork/signals/signal.h"

class Channel;
class Graphic;
class Setup;
class wxWindow;

/// What a property edits; properties of several gauges combine only when their kinds are equal.
enum class GaugePropertyKind : int {
    Text,
    ReadOnlyText,
    Int16,
    Real,
    OptionalReal, ///< NaN shown as empty text; empty text means NaN
    Flag,
    Colour,
    InputChannel,
    Font,
    ColourMap,
    InputFilter, ///< the cell shows no text; set through its value
    Enum,
    Graphic, ///< a graphic of the setup; never set from text
    Tags, ///< an item's tag list, edited by the tags editor; never set from text
};

/// One property. Writing a value the object does not hold yet runs the setter inside one undoable
/// step of the setup (an equal value writes nothing); a setter refuses a value by throwing
/// PropertyError, which passes to the caller with nothing changed (commitText reports it instead). Reading or
/// writing once the object is gone throws vork::ObjectExpiredException. GUI thread only.
class GaugeProperty
{
public:
    GaugeProperty(std::shared_ptr<PropInfo> info, GaugePropertyKind kind);
    virtual ~GaugeProperty();
    GaugeProperty(const GaugeProperty&) = delete;
    GaugeProperty& operator=(const GaugeProperty&) = delete;

    const PropInfo& info() const { return *info_; }
    const std::shared_ptr<PropInfo>& infoPtr() const { return info_; }
    const vork::String& key() const { return info_->key; }
    GaugePropertyKind kind() const { return kind_; }

    /// Read-only by kind or because the object is gone.
    virtual bool isReadOnly() const = 0;
    virtual bool isAlive() const = 0;
    /// The value as text (empty for an input filter).
    virtual vork::String valueText() const = 0;
    /// Parses the text and writes the value; a text that does not parse throws PropertyError
    /// "Invalid value" (translated).
    virtual void setValueText(const vork::String& text) = 0;
    /// The texts an editor offers (enumerations, channels); empty for other kinds.
    virtual std::vector<vork::String> choices() const;
    /// Equal values (the same kind assumed).
    virtual bool sameValue(const GaugeProperty& other) const = 0;
    /// Cuts the property from its object (its list went): it reads as gone from then on.
    void detach() { detached_ = true; }
    bool isDetached() const { return detached_; }
    /// A property that edits this and the others together (combined ones among them add their
    /// parts); null when they cannot combine or the description allows one object only.
    virtual std::shared_ptr<GaugeProperty> combine(const std::vector<std::shared_ptr<GaugeProperty>>& others) = 0;

    /// All objects behind the property hold the same value (always for a single object).
    virtual bool isUniform() const { return true; }

    /// What a text field editing the property shows: the value text, or for objects that differ an
    /// empty text with the hint "{Multiple}"; an empty value with the empty hint when one is set.
    struct EditorText
    {
        vork::String text;
        vork::String hint;
    };
    EditorText editorText() const;
    /// The translated hint of an editor over objects that differ.
    static vork::String multipleValuesText();
    /// The greyed text an editor shows while the value is empty (what the object is called then);
    /// it is never written.
    void setEmptyHint(std::function<vork::String()> hint) { emptyHint_ = std::move(hint); }

    /// The edit a user finished in an editor. A text equal to what every object holds writes
    /// nothing. A text that does not read, and a failed write, go to the error report (one message
    /// box), and changed is emitted so that the editor shows the value the objects really hold.
    /// Nothing is thrown; nothing happens once the object is gone.
    void commitText(const vork::String& text);

    /// Emitted by refresh (the value may have changed) and after every write.
    vork::Signal<> changed;
    void refresh() { changed.emit(); }

protected:
    /// Parses the text; false when it does not read.
    virtual bool commitParsed(const vork::String& text) = 0;

private:
    std::shared_ptr<PropInfo> info_;
    GaugePropertyKind kind_;
    bool detached_ = false;
    std::function<vork::String()> emptyHint_;
};

/// Text conversion of a value type: toText, fromText (false for a text that does not read), equal,
/// and the choices an editor offers.
template <class T> struct GaugePropertyPolicy;

template <> struct GaugePropertyPolicy<vork::String>
{
    vork::String toText(const vork::String& value) const { return value; }
    bool fromText(const vork::String& text, vork::String& out) const;
    static bool equal(const vork::String& a, const vork::String& b) { return a == b; }
    std::vector<vork::String> choices() const { return {}; }
};

/// -32768 to 32767, written in the text policy's base (decimal for the gauges); reads decimal, and
/// the "0x" and "0b" forms of the 16-bit pattern when the base is 16 or 2.
template <> struct GaugePropertyPolicy<std::int16_t>
{
    vork::String toText(std::int16_t value) const { return textPolicy.toText(value); }
    bool fromText(const vork::String& text, std::int16_t& out) const;
    static bool equal(std::int16_t a, std::int16_t b) { return a == b; }
    std::vector<vork::String> choices() const { return {}; }
    vork::SignedIntPolicy textPolicy { 10 };
};

/// Shortest decimal form; with optional set, NaN reads as the empty text and back.
template <> struct GaugePropertyPolicy<double>
{
    vork::String toText(double value) const;
    bool fromText(const vork::String& text, double& out) const;
    static bool equal(double a, double b);
    std::vector<vork::String> choices() const { return {}; }
    bool optional = false;
};

/// "1" or "0".
template <> struct GaugePropertyPolicy<bool>
{
    vork::String toText(bool value) const { return vork::String(value ? "1" : "0"); }
    bool fromText(const vork::String& text, bool& out) const;
    static bool equal(bool a, bool b) { return a == b; }
    std::vector<vork::String> choices() const { return {}; }
};

/// "#RRGGBB", read opaque.
template <> struct GaugePropertyPolicy<GaugeColour>
{
    vork::String toText(const GaugeColour& value) const;
    bool fromText(const vork::String& text, GaugeColour& out) const;
    static bool equal(const GaugeColour& a, const GaugeColour& b) { return a == b; }
    std::vector<vork::String> choices() const { return {}; }
};

/// The channel's name; the channels of the setup by name.
template <> struct GaugePropertyPolicy<vork::GuardedPtr<Channel>>
{
    vork::String toText(const vork::GuardedPtr<Channel>& value) const;
    bool fromText(const vork::String& text, vork::GuardedPtr<Channel>& out) const;
    static bool equal(const vork::GuardedPtr<Channel>& a, const vork::GuardedPtr<Channel>& b) { return a == b; }
    std::vector<vork::String> choices() const;
    Setup* setup = nullptr;
};

/// "Face, 18" followed by ", bold", ", italic", ", underline" as set.
template <> struct GaugePropertyPolicy<GaugeFont>
{
    vork::String toText(const GaugeFont& value) const;
    bool fromText(const vork::String& text, GaugeFont& out) const;
    static bool equal(const GaugeFont& a, const GaugeFont& b) { return a == b; }
    std::vector<vork::String> choices() const { return {}; }
};

/// "preset, start, end".
template <> struct GaugePropertyPolicy<ColourMap>
{
    vork::String toText(const ColourMap& value) const;
    bool fromText(const vork::String& text, ColourMap& out) const;
    static bool equal(const ColourMap& a, const ColourMap& b) { return a == b; }
    std::vector<vork::String> choices() const { return {}; }
};

/// No text; set through the value only.
template <> struct GaugePropertyPolicy<PreModifierChain>
{
    vork::String toText(const PreModifierChain&) const { return vork::String(); }
    bool fromText(const vork::String&, PreModifierChain&) const { return false; }
    static bool equal(const PreModifierChain& a, const PreModifierChain& b) { return a == b; }
    std::vector<vork::String> choices() const { return {}; }
};

/// A graphic of the setup, shown by its name (nameOf, given by the owner: the graphic type lives
/// with the screens); the same graphic object is the same value, none equals none. Text never sets
/// it: fromText throws vork::InternalException "GraphicPropertyPolicy::setStringValue unexpected".
template <> struct GaugePropertyPolicy<vork::GuardedPtr<Graphic>>
{
    vork::String toText(const vork::GuardedPtr<Graphic>& value) const
    {
        Graphic* live = value.get();
        return live && nameOf ? nameOf(*live) : vork::String();
    }
    bool fromText(const vork::String& text, vork::GuardedPtr<Graphic>& out) const;
    static bool equal(const vork::GuardedPtr<Graphic>& a, const vork::GuardedPtr<Graphic>& b)
    {
        return a.get() == b.get();
    }
    std::vector<vork::String> choices() const { return {}; }
    std::function<vork::String(const Graphic&)> nameOf;
};

using GraphicPropertyPolicy = GaugePropertyPolicy<vork::GuardedPtr<Graphic>>;

/// An enumeration by its name table, (text, value) pairs in the order an editor lists them.
struct GaugeEnumValue
{
    int value = 0;
    friend bool operator==(const GaugeEnumValue&, const GaugeEnumValue&) = default;
};

template <> struct GaugePropertyPolicy<GaugeEnumValue>
{
    vork::String toText(const GaugeEnumValue& value) const;
    bool fromText(const vork::String& text, GaugeEnumValue& out) const;
    static bool equal(const GaugeEnumValue& a, const GaugeEnumValue& b) { return a == b; }
    std::vector<vork::String> choices() const;
    std::vector<std::pair<vork::String, int>> names;
};

/// A property over a getter and a setter of a guarded object (a gauge). Without a setter it is
/// read-only.
template <class T> class GaugePropertyT : public GaugeProperty
{
public:
    using Policy = GaugePropertyPolicy<T>;
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;

    GaugePropertyT(std::shared_ptr<PropInfo> info, GaugePropertyKind kind, Setup* setup,
        const vork::GuardedObject* object, Getter getter, Setter setter, Policy policy = Policy())
        : GaugeProperty(std::move(info), kind)
        , setup_(setup)
        , object_(object)
        , getter_(std::move(getter))
        , setter_(std::move(setter))
        , policy_(std::move(policy))
    {
    }

    bool isAlive() const override { return !isDetached() && object_.isLive(); }
    bool isReadOnly() const override { return !setter_ || !isAlive() || kind() == GaugePropertyKind::ReadOnlyText; }

    T value() const
    {
        requireAlive();
        return getter_();
    }
    void setValue(const T& value);

    vork::String valueText() const override { return policy_.toText(value()); }
    void setValueText(const vork::String& text) override;
    std::vector<vork::String> choices() const override { return policy_.choices(); }
    bool sameValue(const GaugeProperty& other) const override
    {
        const auto* o = dynamic_cast<const GaugePropertyT*>(&other);
        return o && Policy::equal(value(), o->value());
    }
    std::shared_ptr<GaugeProperty> combine(const std::vector<std::shared_ptr<GaugeProperty>>& others) override;

    Setup* setup() const { return setup_; }
    const Policy& policy() const { return policy_; }

protected:
    bool commitParsed(const vork::String& text) override;

private:
    void requireAlive() const;

    Setup* setup_;
    vork::GuardedPtr<const vork::GuardedObject> object_;
    Getter getter_;
    Setter setter_;
    Policy policy_;
};

/// The "{tags}" row of one object: a read-only placeholder text and the item whose tags the
/// property panel's tags editor edits. It never combines over several objects.
class TagsGaugeProperty final : public GaugePropertyT<vork::String>
{
public:
    /// The editor control of such a row (parent window, item); installed by the program, empty
    /// until then (the panel then shows the placeholder).
    using EditorFactory = std::function<wxWindow*(wxWindow* parent, const SetupItemPtr& item)>;

    TagsGaugeProperty(std::shared_ptr<PropInfo> info, Setup* setup, const vork::GuardedObject* object, SetupItemPtr item);

    const SetupItemPtr& item() const { return item_; }
    std::shared_ptr<GaugeProperty> combine(const std::vector<std::shared_ptr<GaugeProperty>>&) override
    {
        return nullptr;
    }
    static EditorFactory& editorFactory();

private:
    SetupItemPtr item_;
};

/// The properties of the same key and kind of several gauges: reads the first, writes all in one
/// undoable step.
template <class T> class MultiGaugeProperty : public GaugeProperty
{
public:
    using Part = GaugePropertyT<T>;

    /// Passes on every part's changed signal, so that an editor shows what a part reads now.
    MultiGaugeProperty(std::shared_ptr<PropInfo> info, GaugePropertyKind kind, std::vector<std::shared_ptr<Part>> parts);
    ~MultiGaugeProperty() override;

    bool isAlive() const override;
    bool isReadOnly() const override;
    /// All parts hold the same value.
    bool isUniform() const override;
    T value() const { return parts_.front()->value(); }
    void setValue(const T& value);
    vork::String valueText() const override { return parts_.front()->valueText(); }
    void setValueText(const vork::String& text) override;
    std::vector<vork::String> choices() const override { return parts_.front()->choices(); }
    bool sameValue(const GaugeProperty& other) const override { return parts_.front()->sameValue(other); }
    std::shared_ptr<GaugeProperty> combine(const std::vector<std::shared_ptr<GaugeProperty>>&) override
    {
        return nullptr;
    }
    const std::vector<std::shared_ptr<Part>>& parts() const { return parts_; }

protected:
    bool commitParsed(const vork::String& text) override;

private:
    std::vector<std::shared_ptr<Part>> parts_;
    std::vector<vork::Connection> forwarded_;
};

/// A property list: the properties in order of addition, the same properties under their
/// categories, and the setup that edits go to. Emits changed when a property of it was written, and
/// contentChanged when the list itself changed.
class Properties
{
public:
    /// The properties of one category key (PropInfo::groupKey, compared exactly), in order of
    /// addition; the label is that of the first property filed under the key.
    struct Category
    {
        vork::String key;
        vork::String label;
        std::vector<GaugeProperty*> properties;
    };

    explicit Properties(Setup* setup = nullptr);
    /// Detaches every property the list made its own (see add), so that editors still holding one
    /// find it gone.
    virtual ~Properties();
    Properties(const Properties&) = delete;
    Properties& operator=(const Properties&) = delete;

    Setup* setup() const { return setup_; }
    /// Appends the property and files it under its category (categories in order of first use).
    /// A list that does not own the property (one shared from another list) leaves it attached.
    void add(std::shared_ptr<GaugeProperty> property, bool owned = true);
    const std::vector<std::shared_ptr<GaugeProperty>>& list() const { return list_; }
    const std::vector<Category>& categories() const { return categories_; }
    /// The property of the key, or null.
    GaugeProperty* find(const vork::String& key) const;
    bool empty() const { return list_.empty(); }
    std::size_t size() const { return list_.size(); }
    void clear();
    /// Every property re-reads its value.
    void refresh();

    /// While one lives, the list's changes are announced once, when the last one goes: a listener
    /// that reads the list then never finds it half built.
    class ContentBatch
    {
    public:
        explicit ContentBatch(Properties& properties);
        ~ContentBatch();
        ContentBatch(const ContentBatch&) = delete;
        ContentBatch& operator=(const ContentBatch&) = delete;

    private:
        Properties& properties_;
    };

    vork::Signal<> changed;
    vork::Signal<> contentChanged;

private:
    void contentHasChanged();

    int batches_ = 0;
    bool contentPending_ = false;
    Setup* setup_;
    std::vector<std::shared_ptr<GaugeProperty>> list_;
    std::vector<bool> owned_;
    std::vector<Category> categories_;
    std::vector<vork::Connection> connections_;
};

class Gauge;
class GaugeSelection;

class MultiProperties : public Properties
{
public:
    using Properties::Properties;
    /// The content becomes the base's properties, then, for every other key, a combined property
    /// of the gauges when all of them have a property of that key and kind (in the first gauge's
    /// order).
    void combine(const Properties& base, const std::vector<Gauge*>& gauges);
    /// Refills the set for a selection: nothing selected shows the owner's properties, one gauge
    /// its own, several the properties they share, merged. The borrowed properties stay their
    /// sets' own. Emits changed once.
    void showSelection(const Properties& owner, const GaugeSelection& selection);
};
