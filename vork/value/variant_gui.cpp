// The toolkit kinds of vork::Variant (Bitmap and Font); kept apart so that vork_value needs no GUI.
#include "vork/value/variant.h"

#include <wx/bitmap.h>
#include <wx/font.h>

namespace vork {

namespace {

// Wraps a wxBitmap by value so that a Variant can own it through a VariantObject pointer; the
// readers below recover the concrete type with dynamic_cast.
class BitmapObject : public VariantObject
{
public:
    explicit BitmapObject(const wxBitmap& b)
        : bitmap(b)
    {
    }
    VariantObject* clone() const override { return new BitmapObject(bitmap); }
    // False even between an object and its own clone; pixels are not examined.
    bool equals(const VariantObject&) const override { return false; }
    wxBitmap bitmap;
};

class FontObject : public VariantObject
{
public:
    explicit FontObject(const wxFont& f)
        : font(f)
    {
    }
    VariantObject* clone() const override { return new FontObject(font); }
    bool equals(const VariantObject& other) const override
    {
        // Another kind of object casts to null, so a font compared with a bitmap is simply
        // unequal.
        auto* o = dynamic_cast<const FontObject*>(&other);
        return o && font == o->font;
    }
    wxFont font;
};

} // namespace

Variant::Variant(const wxBitmap& bitmap)
    : type_(Type::Bitmap)
{
    payload_.object = new BitmapObject(bitmap);
}

Variant::Variant(const wxFont& font)
    : type_(Type::Font)
{
    payload_.object = new FontObject(font);
}

wxFont Variant::toFont() const
{
    if (auto* f = dynamic_cast<const FontObject*>(object()); f && type_ == Type::Font)
        return f->font;
    // This font has no data: IsOk() is false, so check it before use.
    return wxFont();
}

wxBitmap Variant::toBitmap() const
{
    // Stays the null bitmap if getBitmap fails, as that leaves its argument untouched.
    wxBitmap out;
    getBitmap(out);
    return out;
}

bool Variant::getBitmap(wxBitmap& out) const
{
    auto* b = dynamic_cast<const BitmapObject*>(object());
    if (!b || type_ != Type::Bitmap)
        return false;
    out = b->bitmap;
    return true;
}

} // namespace vork
