// Gauge properties: the text forms of their values, undoable writes, combination over several gauges
// and the property lists.
#include "trelliq/gauges/gauge_properties.h"

#include <cmath>
#include <cstdio>

#include "platform/ui/ui.h"
#include "trelliq/gauges/gauge.h"
#include "trelliq/gauges/gauge_selection.h"
#include "trelliq/setup/channel.h"
#include "trelliq/setup/channel_filter_model.h"
#include "trelliq/setup/setup.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "trelliq/setup/unified_channel.h"
#include "vork/base/format.h"
#include "vork/base/refused_value.h"

namespace {

// Shared by the setValueText overloads that parse for themselves, so unreadable text raises the
// same translated message whatever the value type.
PropertyError invalidValue()
{
    return PropertyError(vork::translate("Invalid value"));
}

// Splits at each comma and trims the fields, keeping empty ones so that callers can refuse them:
// "a,,b" gives three fields, "a," gives two with the last empty, and empty text gives one empty
// field. The piece after the last comma has no separator of its own, so it is pushed after the
// loop.
std::vector<vork::String> splitFields(const vork::String& text)
{
    std::vector<vork::String> parts;
    vork::String current;
    for (wchar_t c : text) {
        if (c == L',') {
            parts.push_back(current.trimmed());
            current.clear();
        } else {
            current += c;
        }
    }
    parts.push_back(current.trimmed());
    return parts;
}

} // namespace

// --- text forms

bool GaugePropertyPolicy<vork::String>::fromText(const vork::String& text, vork::String& out) const
{
    out = text;
    return true;
}

// Reads a prefixed bit pattern when the policy's base is 16 or 2, otherwise a plain decimal. The
// prefix decides, not the base alone: with base 16, "10" is still ten while "0x10" is sixteen. out
// is written only on success, as in the other overloads here.
bool GaugePropertyPolicy<std::int16_t>::fromText(const vork::String& text, std::int16_t& out) const
{
    const vork::String t = text.trimmed();
    const int base = textPolicy.base;
    if ((base == 16 || base == 2) && t.length() > 2 && t[0] == L'0'
        && (t[1] == (base == 16 ? L'x' : L'b') || t[1] == (base == 16 ? L'X' : L'B'))) {
        // the 16-bit pattern, as toText writes it
        const std::size_t most = base == 16 ? 4 : 16;
        // Four hex or sixteen binary digits fill 16 bits exactly. A longer pattern is refused
        // here, since the narrowing cast below would silently drop its upper bits.
        if (t.length() - 2 > most)
            return false;
        unsigned pattern = 0;
        for (std::size_t i = 2; i < t.length(); ++i) {
            const wchar_t c = static_cast<wchar_t>(t[i]);
            int digit = -1;
            if (c >= L'0' && c <= L'9')
                digit = c - L'0';
            else if (c >= L'a' && c <= L'f')
                digit = c - L'a' + 10;
            else if (c >= L'A' && c <= L'F')
                digit = c - L'A' + 10;
            // The digit table covers hex for both bases, so this test also keeps 2 to 9 and the
            // letters out of a binary pattern. A character that is no digit stays at -1.
            if (digit < 0 || digit >= base)
                return false;
            pattern = pattern * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
        }
        // The pattern is reinterpreted as two's complement, so the upper half of the range is
        // negative: "0xFFFF" accumulates to 65535 and becomes -1, "0x8000" becomes -32768.
        out = static_cast<std::int16_t>(static_cast<std::uint16_t>(pattern));
        return true;
    }
    bool ok = true;
    const int v = t.toInt(&ok);
    // The range is checked on the wider int before narrowing; otherwise 40000 would turn into
    // -25536.
    if (!ok || t.empty() || v < -32768 || v > 32767)
        return false;
    out = static_cast<std::int16_t>(v);
    return true;
}

// NaN stands for "no value" in an optional property and shows as empty text; fromText maps empty
// text back to NaN, so the two must change together.
vork::String GaugePropertyPolicy<double>::toText(double value) const
{
    if (optional && std::isnan(value))
        return vork::String();
    return vork::String::number(value);
}

bool GaugePropertyPolicy<double>::fromText(const vork::String& text, double& out) const
{
    const vork::String t = text.trimmed();
    if (t.empty()) {
        // Without the optional flag there is no "no value" state, so empty text is refused instead
        // of becoming NaN.
        if (!optional)
            return false;
        out = std::nan("");
        return true;
    }
    bool ok = true;
    const double v = t.toDouble(&ok);
    if (!ok)
        return false;
    out = v;
    return true;
}

// NaN compares unequal to itself, so two unset optional values need the second test. Without it,
// setValue would record a change when nothing changed, and several gauges with the value unset
// would show as differing.
bool GaugePropertyPolicy<double>::equal(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

bool GaugePropertyPolicy<bool>::fromText(const vork::String& text, bool& out) const
{
    bool ok = true;
    const bool v = text.trimmed().toBool(&ok);
    if (!ok || text.trimmed().empty())
        return false;
    out = v;
    return true;
}

vork::String GaugePropertyPolicy<GaugeColour>::toText(const GaugeColour& value) const
{
    // Seven characters and the terminating zero fit exactly; any longer form needs a larger
    // buffer.
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", value.red, value.green, value.blue);
    return vork::String(text);
}

bool GaugePropertyPolicy<GaugeColour>::fromText(const vork::String& text, GaugeColour& out) const
{
    const vork::String t = text.trimmed();
    // The length is checked first, so short forms such as "#FFF" are refused and t[0] is read only
    // from text that has characters.
    if (t.length() != 7 || t[0] != L'#')
        return false;
    bool ok = true;
    const unsigned v = t.mid(1).toUInt(&ok, 16);
    if (!ok)
        return false;
    // Each cast keeps the low eight bits of the shifted number: "#FF8000" gives red 255, green 128
    // and blue 0. The text carries just these three components, so the fourth is set to 255.
    out = { static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v), 255 };
    return true;
}

namespace {

/// The number a text channel keeps beside its text (its ":Value" companion), or null.
SetupChannel* numberBesideText(UnifiedChannel* channel)
{
    // only a text-producing sensor has one (UnifiedChannel::rebuildRawChannel)
    return channel ? channel->member(UnifiedChannel::RawMember) : nullptr;
}

} // namespace

vork::String GaugePropertyPolicy<vork::GuardedPtr<Channel>>::toText(const vork::GuardedPtr<Channel>& value) const
{
    if (!value)
        return vork::String();
    // the number beside a text channel goes by its own name, as the list offers it
    if (SetupChannel* own = value->asSetupChannel())
        if (numberBesideText(dynamic_cast<UnifiedChannel*>(own->getUnifiedChannel().get())) == own)
            return own->getName();
    return value->getDisplayName();
}

// Empty text is a valid entry that clears the channel. Other text is tried as a channel name, then
// as a label from the list, then as a companion number; the loops stop at the first hit, so an
// earlier form wins when names coincide.
bool GaugePropertyPolicy<vork::GuardedPtr<Channel>>::fromText(
    const vork::String& text, vork::GuardedPtr<Channel>& out) const
{
    const vork::String name = text.trimmed();
    if (name.empty()) {
        out.reset();
        return true;
    }
    if (!setup)
        return false;
    vork::GuardedPtr<Channel> found = setup->channelGuardByName(name, 0);
    if (!found) {
        // a choice of the list reads as the channel's label: the name with its units
        ChannelFilterModel& channels = setup->channelFilterModel(0);
        for (int row = 0; row < channels.rowCount() && !found; ++row)
            if (channels.text(channels.index(row, 0), vork::RoleDisplay) == name)
                found = vork::GuardedPtr<Channel>(channels.objectAt(row));
        // or the number beside a text channel, by its name or its label
        for (int row = 0; row < channels.rowCount() && !found; ++row)
            if (SetupChannel* number = numberBesideText(channels.objectAt(row));
                number && (number->getName() == name || number->getLabel() == name))
                found = vork::GuardedPtr<Channel>(number);
    }
    if (!found)
        return false;
    out = found;
    return true;
}

// Each string offered here must be one that fromText can resolve, since a picked choice comes back
// as plain text. Without a setup there is nothing to list.
std::vector<vork::String> GaugePropertyPolicy<vork::GuardedPtr<Channel>>::choices() const
{
    std::vector<vork::String> names;
    if (!setup)
        return names;
    ChannelFilterModel& channels = setup->channelFilterModel(0);
    for (int row = 0; row < channels.rowCount(); ++row) {
        names.push_back(channels.text(channels.index(row, 0), vork::RoleDisplay));
        // a text channel's number (a CAN signal's value with its scale and units) right after it
        if (SetupChannel* number = numberBesideText(channels.objectAt(row)))
            names.push_back(number->getLabel());
    }
    return names;
}

vork::String GaugePropertyPolicy<GaugeFont>::toText(const GaugeFont& value) const
{
    // The size always follows the face and the style words follow in a fixed order, for example
    // "Mono, 12, bold, italic". fromText relies on the first two positions.
    vork::String text = value.face + ", " + vork::String::number(static_cast<unsigned>(value.pointSize));
    if (value.style & GaugeFont::Bold)
        text += ", bold";
    if (value.style & GaugeFont::Italic)
        text += ", italic";
    if (value.style & GaugeFont::Underline)
        text += ", underline";
    return text;
}

// Face and size are required, and the size must be 1 to 65535 to fit its 16-bit field. Style words
// may come in any case and order, and repeating one changes nothing because the bits are combined
// with OR. One unknown word refuses the whole text.
bool GaugePropertyPolicy<GaugeFont>::fromText(const vork::String& text, GaugeFont& out) const
{
    const std::vector<vork::String> parts = splitFields(text);
    if (parts.size() < 2 || parts[0].empty())
        return false;
    bool ok = true;
    const unsigned size = parts[1].toUInt(&ok);
    if (!ok || size == 0 || size > 0xFFFF)
        return false;
    GaugeFont font { parts[0], static_cast<std::uint16_t>(size), 0 };
    for (std::size_t i = 2; i < parts.size(); ++i) {
        const vork::String word = parts[i].toLower();
        if (word == "bold")
            font.style |= GaugeFont::Bold;
        else if (word == "italic")
            font.style |= GaugeFont::Italic;
        else if (word == "underline")
            font.style |= GaugeFont::Underline;
        else
            return false;
    }
    out = font;
    return true;
}

vork::String GaugePropertyPolicy<ColourMap>::toText(const ColourMap& value) const
{
    return vork::String::number(value.preset) + ", " + vork::String::number(value.start) + ", "
        + vork::String::number(value.end);
}

// Needs exactly three non-empty fields in the order toText writes them: "2, 0, 100" gives preset
// 2, start 0 and end 100. Each conversion has its own flag so that a later success cannot hide an
// earlier failure.
bool GaugePropertyPolicy<ColourMap>::fromText(const vork::String& text, ColourMap& out) const
{
    const std::vector<vork::String> parts = splitFields(text);
    if (parts.size() != 3)
        return false;
    bool a = true;
    bool b = true;
    bool c = true;
    ColourMap map { parts[0].toInt(&a), parts[1].toDouble(&b), parts[2].toDouble(&c) };
    if (!a || !b || !c || parts[0].empty() || parts[1].empty() || parts[2].empty())
        return false;
    out = map;
    return true;
}

// A value that has no entry in names gives empty text. With duplicate entries the first one wins,
// here and in fromText.
vork::String GaugePropertyPolicy<GaugeEnumValue>::toText(const GaugeEnumValue& value) const
{
    for (const auto& [text, v] : names)
        if (v == value.value)
            return text;
    return vork::String();
}

bool GaugePropertyPolicy<GaugeEnumValue>::fromText(const vork::String& text, GaugeEnumValue& out) const
{
    for (const auto& [name, v] : names) {
        if (name == text.trimmed()) {
            out.value = v;
            return true;
        }
    }
    return false;
}

std::vector<vork::String> GaugePropertyPolicy<GaugeEnumValue>::choices() const
{
    std::vector<vork::String> out;
    for (const auto& entry : names)
        out.push_back(entry.first);
    return out;
}

// --- GaugeProperty

GaugeProperty::GaugeProperty(std::shared_ptr<PropInfo> info, GaugePropertyKind kind)
    : info_(std::move(info))
    , kind_(kind)
{
}

GaugeProperty::~GaugeProperty() = default;

std::vector<vork::String> GaugeProperty::choices() const
{
    return {};
}

vork::String GaugeProperty::multipleValuesText()
{
    return vork::translate(vork::String("{Multiple}"));
}

// Differing values give an empty editor with the multiple-values text as its hint, so no single
// gauge's value passes for the common one. The property's own empty hint is consulted only when
// the values agree and their text is empty.
GaugeProperty::EditorText GaugeProperty::editorText() const
{
    if (!isUniform())
        return { vork::String(), multipleValuesText() };
    vork::String text = valueText();
    vork::String hint;
    if (text.empty() && emptyHint_)
        hint = emptyHint_();
    return { std::move(text), std::move(hint) };
}

// Entry point for text typed by the user: failures are reported here instead of being thrown to
// the editor. commitParsed returns false for unreadable text and for a read-only property; the
// read-only case ends quietly. Emitting changed without a new value makes the listening editor
// reload what the object holds.
void GaugeProperty::commitText(const vork::String& text)
{
    if (!isAlive())
        return;
    try {
        if (!commitParsed(text)) {
            if (!isAlive() || isReadOnly())
                return;
            // the editor still shows the refused text: said, and the held value shown again
            const vork::String name = info().label.empty() ? info().key : info().label;
            vork::refuseValue(text, name);
            // Checked again because the object may have gone while the refusal was being reported.
            if (isAlive())
                changed.emit();
            return;
        }
    } catch (const std::exception& e) {
        platform::ui::messageBox(e.what(), {}, platform::ui::MB_OK | platform::ui::MB_ICONERROR);
        // the editor may show the refused text: show what the object holds
        if (isAlive())
            changed.emit();
    }
}

// A graphic has no text form to parse, so reaching this is a programming error and throws instead
// of returning false like an ordinary refusal.
bool GaugePropertyPolicy<vork::GuardedPtr<Graphic>>::fromText(
    const vork::String&, vork::GuardedPtr<Graphic>&) const
{
    throw vork::InternalException("GraphicPropertyPolicy::setStringValue unexpected");
}

template <class T> void GaugePropertyT<T>::requireAlive() const
{
    if (!isAlive())
        throw vork::ObjectExpiredException();
}

// An equal value returns before the undo scope opens, so it leaves no undo step and raises no
// signal. The scope is closed before changed is emitted, so listeners run outside the step. A
// property without a setup is written directly, with no undo.
template <class T> void GaugePropertyT<T>::setValue(const T& value)
{
    requireAlive();
    if (isReadOnly())
        throw PropertyError(vork::translate("This property cannot be changed."));
    if (Policy::equal(getter_(), value))
        return;
    if (setup_) {
        SetupUndoScope step(*setup_, vork::translate("Gauge Property Change"));
        setter_(value);
    } else {
        setter_(value);
    }
    changed.emit();
}

// The throwing counterpart of commitParsed: unreadable text raises PropertyError here, and
// setValue raises its own errors for an expired or read-only property.
template <class T> void GaugePropertyT<T>::setValueText(const vork::String& text)
{
    T parsed {};
    if (!policy_.fromText(text, parsed))
        throw invalidValue();
    setValue(parsed);
}

// Returns false for read-only or unreadable input, which commitText turns into a message or
// silence. True also covers a value equal to the held one, for which setValue does nothing.
template <class T> bool GaugePropertyT<T>::commitParsed(const vork::String& text)
{
    T parsed {};
    if (isReadOnly() || !policy_.fromText(text, parsed))
        return false;
    setValue(parsed);
    return true;
}

// others must include this property itself, since only the listed ones become parts. One entry of
// another value type or kind, or a null one, makes the whole combination fail with null.
template <class T>
std::shared_ptr<GaugeProperty> GaugePropertyT<T>::combine(const std::vector<std::shared_ptr<GaugeProperty>>& others)
{
    if (!info().combinesObjects())
        return nullptr;
    std::vector<std::shared_ptr<GaugePropertyT>> parts;
    for (const std::shared_ptr<GaugeProperty>& other : others) {
        // An already combined property contributes its parts instead of itself, so combinations
        // stay flat: one of two parts plus a single property gives three parts. It needs its own
        // branch because it is not a GaugePropertyT and the cast below would reject it.
        if (other && other->kind() == kind())
            if (const auto* multi = dynamic_cast<const MultiGaugeProperty<T>*>(other.get())) {
                parts.insert(parts.end(), multi->parts().begin(), multi->parts().end());
                continue;
            }
        auto typed = std::dynamic_pointer_cast<GaugePropertyT>(other);
        // The kind is compared as well as the type because different kinds share a value type;
        // tags, for instance, are also held as strings.
        if (!typed || typed->kind() != kind())
            return nullptr;
        parts.push_back(typed);
    }
    return std::make_shared<MultiGaugeProperty<T>>(infoPtr(), kind(), std::move(parts));
}

template <class T>
MultiGaugeProperty<T>::MultiGaugeProperty(
    std::shared_ptr<PropInfo> info, GaugePropertyKind kind, std::vector<std::shared_ptr<Part>> parts)
    : GaugeProperty(std::move(info), kind)
    , parts_(std::move(parts))
{
    // Each part's changed is passed on as this property's own, so a change made to one gauge
    // directly also reaches an editor showing the combination.
    for (const auto& part : parts_)
        forwarded_.push_back(part->changed.connect(changed));
}

// The parts are shared and may outlive the combination, so their links to its signal must be cut
// here.
template <class T> MultiGaugeProperty<T>::~MultiGaugeProperty()
{
    for (vork::Connection& connection : forwarded_)
        connection.disconnect();
}

// One expired part makes the combination count as dead, and one read-only part makes it read-only,
// so a text commit never starts when only some of the gauges could take it.
template <class T> bool MultiGaugeProperty<T>::isAlive() const
{
    return !isDetached() && std::all_of(parts_.begin(), parts_.end(), [](const auto& p) { return p->isAlive(); });
}

template <class T> bool MultiGaugeProperty<T>::isReadOnly() const
{
    return std::any_of(parts_.begin(), parts_.end(), [](const auto& p) { return p->isReadOnly(); });
}

// Comparing each part with the first is enough, and the policy's equal is used so that unset
// optional numbers agree with each other.
template <class T> bool MultiGaugeProperty<T>::isUniform() const
{
    for (const auto& part : parts_)
        if (!GaugePropertyPolicy<T>::equal(part->value(), parts_.front()->value()))
            return false;
    return true;
}

// Only the parts that do not hold the value yet are written, all in one step.
template <class T> void MultiGaugeProperty<T>::setValue(const T& value)
{
    // The writes are collected before the first one is made, so an empty list can return without
    // opening an undo step. With three parts of which one already holds the value, two are
    // written.
    std::vector<Part*> writes;
    for (const auto& part : parts_)
        if (part->isAlive() && !GaugePropertyPolicy<T>::equal(part->value(), value))
            writes.push_back(part.get());
    if (writes.empty())
        return;
    Setup* setup = parts_.front()->setup();
    if (setup) {
        SetupUndoScope step(*setup, vork::translate("Gauge Property Change"));
        for (Part* part : writes)
            part->setValue(value);
    } else {
        for (Part* part : writes)
            part->setValue(value);
    }
    changed.emit();
}

// The text is parsed once with the first part's policy and that one value goes to all parts,
// unlike setValueText, where each part parses for itself.
template <class T> bool MultiGaugeProperty<T>::commitParsed(const vork::String& text)
{
    T parsed {};
    if (isReadOnly() || !parts_.front()->policy().fromText(text, parsed))
        return false;
    setValue(parsed);
    return true;
}

template <class T> void MultiGaugeProperty<T>::setValueText(const vork::String& text)
{
    // each part reads the text with its own policy (a channel is looked up in its setup)
    Setup* setup = parts_.front()->setup();
    // The outer scope encloses the scopes the parts open in their own setValue, so the step covers
    // all gauges. It uses the first part's setup for the whole group.
    if (setup) {
        SetupUndoScope step(*setup, vork::translate("Gauge Property Change"));
        for (const auto& part : parts_)
            part->setValueText(text);
    } else {
        for (const auto& part : parts_)
            part->setValueText(text);
    }
    changed.emit();
}

// The getter returns a fixed placeholder, not the actual tags, and the setter is left
// default-constructed. The item is held for the editor that editorFactory provides.
TagsGaugeProperty::TagsGaugeProperty(
    std::shared_ptr<PropInfo> info, Setup* setup, const vork::GuardedObject* object, SetupItemPtr item)
    : GaugePropertyT<vork::String>(std::move(info), GaugePropertyKind::Tags, setup, object,
        [] { return vork::translate(vork::String("{tags}")); }, Setter())
    , item_(std::move(item))
{
}

TagsGaugeProperty::EditorFactory& TagsGaugeProperty::editorFactory()
{
    // One factory shared by all tags properties, made on the first call and returned by reference
    // so that it can be assigned from outside.
    static EditorFactory factory;
    return factory;
}

// The template members are defined in this source file, so other sources can link only to the
// types instantiated here. A new value type needs a line for GaugePropertyT and one for
// MultiGaugeProperty.
template class GaugePropertyT<vork::String>;
template class GaugePropertyT<std::int16_t>;
template class GaugePropertyT<double>;
template class GaugePropertyT<bool>;
template class GaugePropertyT<GaugeColour>;
template class GaugePropertyT<vork::GuardedPtr<Channel>>;
template class GaugePropertyT<GaugeFont>;
template class GaugePropertyT<ColourMap>;
template class GaugePropertyT<PreModifierChain>;
template class GaugePropertyT<GaugeEnumValue>;
template class GaugePropertyT<vork::GuardedPtr<Graphic>>;
template class MultiGaugeProperty<vork::String>;
template class MultiGaugeProperty<vork::GuardedPtr<Graphic>>;
template class MultiGaugeProperty<std::int16_t>;
template class MultiGaugeProperty<double>;
template class MultiGaugeProperty<bool>;
template class MultiGaugeProperty<GaugeColour>;
template class MultiGaugeProperty<vork::GuardedPtr<Channel>>;
template class MultiGaugeProperty<GaugeFont>;
template class MultiGaugeProperty<ColourMap>;
template class MultiGaugeProperty<PreModifierChain>;
template class MultiGaugeProperty<GaugeEnumValue>;

// --- lists

Properties::Properties(Setup* setup)
    : setup_(setup)
{
}

// The connected lambdas capture this, and shared properties can outlive the list, so the
// connections go first. Only owned properties are detached; borrowed ones still serve the list
// they came from.
Properties::~Properties()
{
    for (vork::Connection& c : connections_)
        c.disconnect();
    for (std::size_t i = 0; i < list_.size(); ++i)
        if (owned_[i])
            list_[i]->detach();
}

void Properties::add(std::shared_ptr<GaugeProperty> property, bool owned)
{
    if (!property)
        return;
    // Every property's change is relayed as a change of the list. The lambda holds a bare this, so
    // the connection must be ended in clear or the destructor.
    connections_.push_back(property->changed.connect(static_cast<const vork::GuardedObject*>(nullptr), [this] {
        changed.emit();
    }));
    const PropInfo& info = property->info();
    // Categories appear in the order in which their first property was added; later properties
    // with the same group key join the existing one.
    auto category = std::find_if(categories_.begin(), categories_.end(),
        [&](const Category& c) { return c.key == info.groupKey; });
    if (category == categories_.end())
        category = categories_.insert(categories_.end(), Category { info.groupKey, info.groupCaption, {} });
    // The category keeps a raw pointer, taken before the move below empties property. list_ holds
    // the ownership, so both must be cleared together.
    category->properties.push_back(property.get());
    list_.push_back(std::move(property));
    // owned_ runs parallel to list_: entry i tells whether property i is detached on removal, so
    // the two must grow and shrink together.
    owned_.push_back(owned);
    contentHasChanged();
}

GaugeProperty* Properties::find(const vork::String& key) const
{
    for (const auto& p : list_)
        if (p->key() == key)
            return p.get();
    return nullptr;
}

void Properties::clear()
{
    for (vork::Connection& c : connections_)
        c.disconnect();
    connections_.clear();
    // Remembered before the list is emptied, so that clearing an already empty list sends no
    // notification.
    const bool had = !list_.empty();
    for (std::size_t i = 0; i < list_.size(); ++i)
        if (owned_[i])
            list_[i]->detach();
    list_.clear();
    owned_.clear();
    categories_.clear();
    if (had)
        contentHasChanged();
}

// While a batch is open the notification is only noted. Clearing a filled list and adding 20
// properties thus gives one signal instead of 21.
void Properties::contentHasChanged()
{
    if (batches_ > 0)
        contentPending_ = true;
    else
        contentChanged.emit();
}

Properties::ContentBatch::ContentBatch(Properties& properties)
    : properties_(properties)
{
    ++properties_.batches_;
}

// Batches may nest; only the outermost one delivers, and only if something changed. The flag is
// reset before the signal so that a batch opened and closed by a listener does not announce the
// same change again.
Properties::ContentBatch::~ContentBatch()
{
    if (--properties_.batches_ == 0 && properties_.contentPending_) {
        properties_.contentPending_ = false;
        properties_.contentChanged.emit();
    }
}

void Properties::refresh()
{
    // Runs over a copy, whose shared pointers keep the properties alive, so a refresh that changes
    // list_ cannot invalidate the loop.
    for (const auto& p : std::vector<std::shared_ptr<GaugeProperty>>(list_))
        p->refresh();
}

// With nothing selected the owner's properties are shown, with one gauge its own, and with several
// the combined ones. The first two cases add them as borrowed, so the next clear does not detach
// properties that still belong to the owner or the gauge.
void MultiProperties::showSelection(const Properties& owner, const GaugeSelection& selection)
{
    clear();
    const std::vector<std::shared_ptr<Gauge>>& selected = selection.gauges();
    if (selected.empty()) {
        for (const auto& p : owner.list())
            add(p, false);
    } else if (selected.size() == 1) {
        Gauge& gauge = *selected.front();
        if (gauge.properties().empty())
            gauge.rebuildProperties();
        for (const auto& p : gauge.properties().list())
            add(p, false);
    } else {
        std::vector<Gauge*> gauges;
        gauges.reserve(selected.size());
        for (const auto& g : selected)
            gauges.push_back(g.get());
        // An empty base list, so that no key is held back from the combination.
        const Properties none(setup());
        combine(none, gauges);
    }
    changed.emit();
}

// Shows the base properties first, then one combined property for each key that all gauges share.
// A base property takes precedence over gauge properties with the same key.
void MultiProperties::combine(const Properties& base, const std::vector<Gauge*>& gauges)
{
    clear();
    for (const auto& p : base.list())
        add(p, false);
    if (gauges.empty())
        return;
    // A gauge's list may not have been built yet. An empty one would make every key look missing
    // and leave nothing to combine, so all are built before the comparison starts.
    for (Gauge* gauge : gauges)
        if (gauge->properties().empty())
            gauge->rebuildProperties();
    // The first gauge sets the order and the candidates; a key it lacks cannot appear. With three
    // gauges, a key found in the first and third only is dropped, and so is one whose kind differs
    // in any of them.
    for (const auto& first : gauges.front()->properties().list()) {
        if (base.find(first->key()))
            continue;
        std::vector<std::shared_ptr<GaugeProperty>> others;
        bool everywhere = true;
        for (std::size_t i = 1; i < gauges.size() && everywhere; ++i) {
            std::shared_ptr<GaugeProperty> match;
            for (const auto& p : gauges[i]->properties().list())
                if (p->key() == first->key() && p->kind() == first->kind())
                    match = p;
            if (match)
                others.push_back(match);
            else
                everywhere = false;
        }
        if (!everywhere)
            continue;
        // The first gauge's property goes into the list too, because combine builds its parts from
        // the list alone.
        std::vector<std::shared_ptr<GaugeProperty>> all { first };
        all.insert(all.end(), others.begin(), others.end());
        // A null result means the property does not allow combining or the value types differ; it
        // is then left out.
        if (std::shared_ptr<GaugeProperty> combined = first->combine(all))
            add(combined);
    }
}
