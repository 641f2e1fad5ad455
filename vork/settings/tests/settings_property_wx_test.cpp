// Check-box settings property: the three states both ways, and a box that is gone.
#include "vork/settings/gui/settings_property_wx.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/frame.h>

#include <string>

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

// A value out of range or that does not read as a number leaves the box in whatever state it showed;
// 0, 1 and 2, as numbers or text, are taken.
TEST(SettingsPropertyCheckBox, BadValuesLeaveTheStateAsItWas)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "settings");
    auto* box = new wxCheckBox(frame, wxID_ANY, "three", wxDefaultPosition, wxDefaultSize, wxCHK_3STATE);
    SettingsPropertyCheckBox p("box", box);
    const struct
    {
        const char* name;
        Variant value;
    } bad[] = {
        { "3", Variant(std::uint32_t(3)) },
        { "7", Variant(std::int32_t(7)) },
        { "-1", Variant(std::int32_t(-1)) },
        { "text 3", Variant("3") },
        { "words", Variant("maybe") },
        { "invalid", Variant() },
    };
    for (const wxCheckBoxState start : { wxCHK_CHECKED, wxCHK_UNDETERMINED, wxCHK_UNCHECKED }) {
        for (const auto& b : bad) {
            SCOPED_TRACE(std::string(b.name) + " from " + std::to_string(start));
            box->Set3StateValue(start);
            p.apply(b.value);
            EXPECT_EQ(box->Get3StateValue(), start);
        }
    }
    const struct
    {
        const char* name;
        Variant value;
        wxCheckBoxState state;
    } good[] = {
        { "1", Variant(std::uint32_t(1)), wxCHK_CHECKED },
        { "text 2", Variant("2"), wxCHK_UNDETERMINED },
        { "0", Variant(std::int32_t(0)), wxCHK_UNCHECKED },
        { "text 1", Variant("1"), wxCHK_CHECKED },
        { "2", Variant(std::uint32_t(2)), wxCHK_UNDETERMINED },
        { "text 0", Variant("0"), wxCHK_UNCHECKED },
    };
    for (const auto& g : good) {
        SCOPED_TRACE(g.name);
        p.apply(g.value);
        EXPECT_EQ(box->Get3StateValue(), g.state);
    }
    delete frame;
}

} // namespace
