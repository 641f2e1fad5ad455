// The Icon kind of vork::Variant; kept with the icons so that vork_value needs no widget library.
#include "vork/value/variant.h"

#include "vork/widgets/icon.h"

namespace vork {

namespace {

class IconObject : public VariantObject
{
public:
    explicit IconObject(const gui::wx::Icon& i)
        : icon(i)
    {
    }
    VariantObject* clone() const override { return new IconObject(icon); }
    bool equals(const VariantObject&) const override { return false; }
    gui::wx::Icon icon;
};

} // namespace

Variant::Variant(const gui::wx::Icon& icon)
    : type_(Type::Icon)
{
    payload_.object = new IconObject(icon);
}

gui::wx::Icon Variant::toIcon() const
{
    gui::wx::Icon out;
    getIcon(out);
    return out;
}

bool Variant::getIcon(gui::wx::Icon& out) const
{
    auto* i = dynamic_cast<const IconObject*>(object());
    if (!i || type_ != Type::Icon)
        return false;
    out = i->icon;
    return true;
}

} // namespace vork
