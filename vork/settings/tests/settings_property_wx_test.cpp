// Check-box settings property: the three states both ways, and a box that is gone.
#include "vork/settings/gui/settings_property_wx.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/frame.h>

namespace {

using vork::Variant;
using vork::gui::wx::SettingsPropertyCheckBox;

TEST(SettingsPropertyCheckBox, StatesBothWays)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "settings");
    auto* box = new wxCheckBox(frame, wxID_ANY, "three", wxDefaultPosition, wxDefaultSize, wxCHK_3STATE);
    auto* plain = new wxCheckBox(frame, wxID_ANY, "two");
    SettingsPropertyCheckBox p("box", box);
    SettingsPropertyCheckBox q("plain", plain);

    p.apply(Variant(true));
    EXPECT_TRUE(box->GetValue());
    EXPECT_EQ(p.value().type(), Variant::Type::Bool);
    EXPECT_TRUE(p.value().toBool());
    p.apply(Variant(std::uint32_t(2)));
    EXPECT_EQ(box->Get3StateValue(), wxCHK_UNDETERMINED);
    EXPECT_EQ(p.value().type(), Variant::Type::Int32);
    EXPECT_EQ(p.value().toInt(), 2);
    p.apply(Variant("0"));
    EXPECT_EQ(box->Get3StateValue(), wxCHK_UNCHECKED);
    p.apply(Variant(std::int32_t(7))); // out of range: ignored
    p.apply(Variant("maybe"));         // does not parse: ignored
    p.apply(Variant());                // Invalid: ignored
    EXPECT_EQ(box->Get3StateValue(), wxCHK_UNCHECKED);

    q.apply(Variant(std::int32_t(2))); // a two-state box has no third state
    EXPECT_FALSE(plain->GetValue());
    q.apply(Variant(std::int32_t(1)));
    EXPECT_TRUE(plain->GetValue());

    delete frame; // the weak references read null from here on
    EXPECT_FALSE(p.value().isValid());
    p.apply(Variant(true));
}

} // namespace
