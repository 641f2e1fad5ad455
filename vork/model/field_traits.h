// The column table of a list model's traits: per column a title and field number, text getters by
// kind, value getters and setters by role, colour getters, flags, a header delegate and icons.
#pragma once

#include "vork/model/model.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <utility>

namespace vork {

/// Fields (columns) for elements of type Item. Delegates are tried before the per-kind or per-role
/// getters; a getter answering no value (tag 0) counts as not answering. A map entry holding an empty
/// callable throws std::bad_function_call when it is reached.
template <class Item> class FieldTraits
{
public:
    using ItemType = Item;
    using TextGetter = std::function<String(const Item&, const ModelIndex&)>;
    using DataGetter = std::function<Variant(const Item&, const ModelIndex&)>;
    using DataDelegate = std::function<Variant(const Item&, const ModelIndex&, int role)>;
    using Setter = std::function<bool(Item&, const ModelIndex&, const Variant&)>;
    using SetDelegate = std::function<bool(Item&, const ModelIndex&, int role, const Variant&)>;
    /// Writes a colour of the item and answers true, or answers false.
    using ColourGetter = std::function<bool(const Item&, ModelColour&)>;
    using FlagsGetter = std::function<std::uint32_t(const Item&)>;
    /// Reads the current flagged-field background; false while it is unset.
    using ColourReader = std::function<bool(ModelColour&)>;

    /// Fields whose flags have this bit get the flagged-field background.
    static constexpr std::uint32_t flaggedFieldBit = ItemDisabled;

    struct Field
    {
        String title;
        std::int32_t number = 0; ///< role 12; addField sets the column number
        std::function<String(const Item&)> titleDelegate;
        TextGetter displayText; ///< kind 5
        TextGetter altText; ///< kind 6
        std::map<int, TextGetter> texts;
        DataDelegate dataDelegate;
        std::map<int, DataGetter> getters;
        SetDelegate setDelegate;
        std::map<int, Setter> setters;
        std::function<Variant(int role)> headerDelegate;
        Variant icon = Variant::null(); ///< kind 10
        Variant stateIcon = Variant::null(); ///< kind 11
        std::map<int, ColourGetter> colours; ///< roles 15 (text) and 16 (background)
        FlagsGetter flagsGetter; ///< when set, decides the field's flags
        std::uint32_t flags = 0; ///< combined with ItemPlain when there is no flags getter
        bool showsIcon = false; ///< tree models draw the value's icon of role 10 (11 when expanded)
    };

    virtual ~FieldTraits() = default;

    /// Appends a column (its number is its column) and returns it for filling in.
    Field& addField(const String& title)
    {
        fields_.push_back(Field());
        fields_.back().title = title;
        fields_.back().number = static_cast<std::int32_t>(fields_.size() - 1);
        return fields_.back();
    }
    int fieldCount() const { return static_cast<int>(fields_.size()); }
    const Field* field(int column) const
    {
        return column >= 0 && column < fieldCount() ? &fields_[static_cast<std::size_t>(column)] : nullptr;
    }
    Field* field(int column)
    {
        return const_cast<Field*>(static_cast<const FieldTraits*>(this)->field(column));
    }

    /// Kind 5: the display getter, else role 13 as text; kind 6: its getter, else kind 5.
    String text(const Item& item, const ModelIndex& index, int kind) const
    {
        const Field* f = field(index.column());
        if (!f)
            return String();
        if (kind == RoleDisplay) {
            if (f->displayText)
                return f->displayText(item, index);
            return data(item, index, RoleSourceValue).toString();
        }
        if (kind == RoleAltText) {
            if (f->altText)
                return f->altText(item, index);
            return text(item, index, RoleDisplay);
        }
        auto it = f->texts.find(kind);
        return it != f->texts.end() ? it->second(item, index) : String();
    }

    /// The delegate, then the role's getter; role 12 falls back to the field number (-1 for a
    /// column without a field).
    Variant data(const Item& item, const ModelIndex& index, int role) const
    {
        const Field* f = field(index.column());
        if (!f)
            return role == RoleFieldNumber ? Variant(std::int32_t(-1)) : noValue();
        if (f->dataDelegate) {
            Variant v = f->dataDelegate(item, index, role);
            if (v.type() != Variant::Type::Null)
                return v;
        }
        auto it = f->getters.find(role);
        if (it != f->getters.end()) {
            Variant v = it->second(item, index);
            if (v.type() != Variant::Type::Null)
                return v;
        }
        if (role == RoleFieldNumber)
            return Variant(f->number);
        return noValue();
    }

    /// The delegate, then the role's setter; false when neither takes the value.
    virtual bool setData(Item& item, const ModelIndex& index, int role, const Variant& value)
    {
        Field* f = field(index.column());
        if (!f)
            return false;
        if (f->setDelegate && f->setDelegate(item, index, role, value))
            return true;
        auto it = f->setters.find(role);
        return it != f->setters.end() && it->second(item, index, value);
    }

    /// The stored title; empty for a column without a field.
    String title(int column) const
    {
        const Field* f = field(column);
        return f ? f->title : String();
    }
    /// The title delegate's answer for the item, else the stored title.
    String title(int column, const Item& item) const
    {
        const Field* f = field(column);
        if (!f)
            return String();
        return f->titleDelegate ? f->titleDelegate(item) : f->title;
    }

    /// Kind 11 when bit 0 of the item's state is set and that icon exists, else kind 10.
    Variant icon(const Item& item, const ModelIndex& index) const
    {
        const Field* f = field(index.column());
        if (!f)
            return noValue();
        if ((itemState(item) & 1u) != 0 && f->stateIcon.type() != Variant::Type::Null)
            return f->stateIcon;
        return f->icon;
    }

    /// The header delegate; else role 12 gives the field number (-1 without a field) and other
    /// roles the empty value.
    Variant headerData(int column, int role) const
    {
        const Field* f = field(column);
        if (f && f->headerDelegate) {
            Variant v = f->headerDelegate(role);
            if (v.type() != Variant::Type::Null)
                return v;
        }
        if (role == RoleFieldNumber)
            return Variant(f ? f->number : std::int32_t(-1));
        return Variant();
    }

    /// Colour of roles 15 (text) and 16 (background): the field's getter for the role decides when
    /// it has one, even when it answers false; else a flagged field's background is the
    /// flagged-field colour while that is set. False leaves out untouched.
    bool colour(const Item& item, const ModelIndex& index, int role, ModelColour& out) const
    {
        const Field* f = field(index.column());
        if (f) {
            auto it = f->colours.find(role);
            if (it != f->colours.end())
                return it->second(item, out);
        }
        if (role != RoleBackgroundColour || !flaggedBackground_)
            return false;
        ModelColour flagged;
        if (!flaggedBackground_(flagged))
            return false;
        if ((fieldFlags(f, item) & flaggedFieldBit) == 0)
            return false;
        out = flagged;
        return true;
    }

    /// The background of flagged fields; an empty reader (the default) leaves it unset.
    void setFlaggedBackground(ColourReader reader) { flaggedBackground_ = std::move(reader); }
    const ColourReader& flaggedBackground() const { return flaggedBackground_; }

    /// State bits of an element (bit 0 selects the state icon); none by default.
    virtual std::uint32_t itemState(const Item&) const { return 0; }

protected:
    std::deque<Field> fields_; // references from addField stay valid

private:
    /// ItemPlain for a column without a field; the flags getter's answer; else ItemPlain with the
    /// stored flags.
    static std::uint32_t fieldFlags(const Field* f, const Item& item)
    {
        if (!f)
            return ItemPlain;
        if (f->flagsGetter)
            return f->flagsGetter(item);
        return ItemPlain | f->flags;
    }

    ColourReader flaggedBackground_;
};

} // namespace vork
