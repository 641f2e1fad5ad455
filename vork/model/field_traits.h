// The column table of a list model's traits: per column a title, text getters by kind, value
// getters and setters by role, a header delegate and icons.
#pragma once

#include "vork/model/model.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>

namespace vork {

/// Fields (columns) for elements of type Item. Delegates are tried before the per-kind or per-role
/// getters; a getter answering no value (tag 0) counts as not answering.
template <class Item> class FieldTraits
{
public:
    using ItemType = Item;
    using TextGetter = std::function<String(const Item&, const ModelIndex&)>;
    using DataGetter = std::function<Variant(const Item&, const ModelIndex&)>;
    using DataDelegate = std::function<Variant(const Item&, const ModelIndex&, int role)>;
    using Setter = std::function<bool(Item&, const ModelIndex&, const Variant&)>;
    using SetDelegate = std::function<bool(Item&, const ModelIndex&, int role, const Variant&)>;

    struct Field
    {
        String title;
        std::function<String()> titleDelegate;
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
    };

    virtual ~FieldTraits() = default;

    /// Appends a column and returns it for filling in.
    Field& addField(const String& title)
    {
        fields_.push_back(Field());
        fields_.back().title = title;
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
        return it != f->texts.end() && it->second ? it->second(item, index) : String();
    }

    /// The delegate, then the role's getter; role 12 falls back to the column number.
    Variant data(const Item& item, const ModelIndex& index, int role) const
    {
        const Field* f = field(index.column());
        if (!f)
            return noValue();
        if (f->dataDelegate) {
            Variant v = f->dataDelegate(item, index, role);
            if (v.type() != Variant::Type::Null)
                return v;
        }
        auto it = f->getters.find(role);
        if (it != f->getters.end() && it->second) {
            Variant v = it->second(item, index);
            if (v.type() != Variant::Type::Null)
                return v;
        }
        if (role == RoleFieldNumber)
            return Variant(static_cast<std::int32_t>(index.column()));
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
        return it != f->setters.end() && it->second && it->second(item, index, value);
    }

    String title(int column) const
    {
        const Field* f = field(column);
        if (!f)
            return String();
        return f->titleDelegate ? f->titleDelegate() : f->title;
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

    /// The header delegate; else role 12 gives the column number and other roles the empty value.
    Variant headerData(int column, int role) const
    {
        const Field* f = field(column);
        if (f && f->headerDelegate) {
            Variant v = f->headerDelegate(role);
            if (v.type() != Variant::Type::Null)
                return v;
        }
        if (role == RoleFieldNumber)
            return Variant(static_cast<std::int32_t>(column));
        return Variant();
    }

    /// State bits of an element (bit 0 selects the state icon); none by default.
    virtual std::uint32_t itemState(const Item&) const { return 0; }

protected:
    std::deque<Field> fields_; // references from addField stay valid
};

} // namespace vork
