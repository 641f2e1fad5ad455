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
