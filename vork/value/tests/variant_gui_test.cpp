#include "vork/value/variant.h"

#include "vork/base/exception.h"

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/font.h>

using namespace vork;

TEST(VariantGui, BitmapsNeverCompareEqual)
{
    wxBitmap bitmap(4, 4);
    Variant v(bitmap);
    EXPECT_EQ(v.type(), Variant::Type::Bitmap);
    EXPECT_FALSE(v == v);
    Variant copy = v;
    wxBitmap out;
    EXPECT_TRUE(copy.getBitmap(out));
    EXPECT_EQ(out.GetWidth(), 4);
    EXPECT_FALSE(Variant(1).getBitmap(out));
    EXPECT_FALSE(Variant(1).toBitmap().IsOk());
    EXPECT_THROW(v.compare(Variant(1)), ComparisonException);

    bool ok = true;
    EXPECT_TRUE(v.toString(&ok).empty());
    EXPECT_FALSE(ok);
    // A map holding a bitmap has no JSON form.
    ok = true;
    EXPECT_TRUE(Variant::mapToJson(VariantMap { { "b", v }, { "a", Variant(1) } }, &ok).empty());
    EXPECT_FALSE(ok);
}

namespace {

// An object of the application's own, neither a bitmap nor a font.
struct OtherObject final : VariantObject
{
    VariantObject* clone() const override { return new OtherObject; }
    bool equals(const VariantObject&) const override { return false; }
};

} // namespace

// A bitmap or font is read only from its own kind of object: a tag without one, or holding another
// kind, gives the null bitmap and the default font and leaves the caller's bitmap alone.
TEST(VariantGui, ObjectsOfAnotherKindGiveNothing)
{
    const struct
    {
        const char* name;
        Variant::Type type;
        bool withObject;
    } cases[] = {
        { "bitmap tag without an object", Variant::Type::Bitmap, false },
        { "bitmap tag, other object", Variant::Type::Bitmap, true },
        { "font tag without an object", Variant::Type::Font, false },
        { "font tag, other object", Variant::Type::Font, true },
        { "icon tag, other object", Variant::Type::Icon, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Variant v = Variant::fromObject(c.type, c.withObject ? new OtherObject : nullptr);
        EXPECT_EQ(v.type(), c.type);
        wxBitmap out(3, 5);
        EXPECT_FALSE(v.getBitmap(out));
        EXPECT_EQ(out.GetWidth(), 3);
        EXPECT_FALSE(v.toBitmap().IsOk());
        EXPECT_FALSE(v.toFont().IsOk());
    }
    const Variant font(wxFont(wxFontInfo(11).Family(wxFONTFAMILY_SWISS)));
    wxBitmap out(3, 5);
    EXPECT_FALSE(font.getBitmap(out)) << "a font is no bitmap";
    EXPECT_EQ(out.GetWidth(), 3);
    const Variant bitmap(wxBitmap(6, 2));
    EXPECT_FALSE(bitmap.toFont().IsOk()) << "a bitmap is no font";
    EXPECT_EQ(bitmap.toBitmap().GetHeight(), 2);
}

TEST(VariantGui, FontsCompareByTheirFace)
{
    wxFont a(wxFontInfo(10).Family(wxFONTFAMILY_SWISS));
    wxFont b(wxFontInfo(12).Family(wxFONTFAMILY_SWISS).Bold());
    Variant va(a);
    EXPECT_TRUE(va == Variant(a));
    EXPECT_FALSE(va == Variant(b));
    EXPECT_EQ(va.toFont().GetPointSize(), 10);
    EXPECT_FALSE(Variant("x").toFont().IsOk());
}
