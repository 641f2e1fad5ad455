// Property parts that need windows: editors made through the model and destroyed later, heading
// colours, and settings lists bound to the application's store.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/settings.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include "property_test_support.h"
#include "property_wx_app.h"
#include "testing/testsupport.h"
#include "vork/property/property_model.h"
#include "vork/property/settings_property_list.h"

// The application with its settings store; the shared GUI test main starts it.
wxIMPLEMENT_APP_NO_MAIN(PropertyTestApp);

namespace {

using namespace vork;
using proptest::Widget;

/// A field property whose editor is a text field holding the value.
class TextFieldProperty : public proptest::FieldProperty
{
public:
    using FieldProperty::FieldProperty;
    wxWindow* createEditor(PropertyModel*, wxWindow* parent) override
    {
        return new wxTextCtrl(parent, wxID_ANY, valueText());
    }
};

struct WindowTest : ::testing::Test
{
    WindowTest()
        : frame(new wxFrame(nullptr, wxID_ANY, "properties"))
    {
    }
    ~WindowTest() override { frame->Destroy(); }
    wxFrame* frame;
};

TEST_F(WindowTest, EditorIsMadeByThePropertyAndDestroyedLater)
{
    Widget w;
    w.values["x"] = 17;
    RefCountedGuardedPtr<PropertyModel> model(new PropertyModel);
    model->addProperty(new TextFieldProperty(&w, "x", "X"));
    const ModelIndex value = model->index(0, 1);
    wxWindow* editor = model->createEditor(frame, model.get(), value, EditorAlignment(), nullptr);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetParent(), frame);
    EXPECT_EQ(static_cast<wxTextCtrl*>(editor)->GetValue(), "17");
    wxWeakRef<wxWindow> watch(editor);
    model->destroyEditor(editor, model.get(), value, EditorAlignment(), nullptr);
    EXPECT_TRUE(watch); // not yet: later, from the main loop
    EXPECT_TRUE(qor::testing::pumpUntil([&] { return !watch; }));

    // an editor that is gone before its turn is left alone
    editor = model->createEditor(frame, model.get(), value, EditorAlignment(), nullptr);
    watch = editor;
    model->destroyEditor(editor, model.get(), value, EditorAlignment(), nullptr);
    delete editor;
    qor::testing::pumpFor(50);
    EXPECT_FALSE(watch);
}

TEST_F(WindowTest, DeadWeakProxyDestroysTheEditorAtOnce)
{
    Widget w;
    auto target
        = std::make_unique<RefCountedGuardedPtr<TextFieldProperty>>(new TextFieldProperty(&w, "x", "X"));
    RefCountedGuardedPtr<PropertyWeakProxy> proxy(new PropertyWeakProxy(target->get()));
    wxWindow* editor = proxy->createEditor(nullptr, frame);
    ASSERT_NE(editor, nullptr);
    target.reset();
    EXPECT_EQ(proxy->createEditor(nullptr, frame), nullptr);
    wxWeakRef<wxWindow> watch(editor);
    proxy->destroyEditor(nullptr, editor);
    EXPECT_FALSE(watch);
}

TEST(PropertyModelColours, HeadingRowsUseTheButtonFace)
{
    Widget w;
    RefCountedGuardedPtr<PropertyModel> model(new PropertyModel);
    model->category("c", "C");
    model->addProperty(new proptest::FieldProperty(&w, "x", "X"));
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    ModelColour out;
    ASSERT_TRUE(model->colour(model->index(0, 1), RoleBackgroundColour, out));
    EXPECT_EQ(out, (ModelColour{face.Red(), face.Green(), face.Blue(), face.Alpha()}));
    EXPECT_FALSE(model->colour(model->index(0, 0), RoleTextColour, out));
    EXPECT_FALSE(model->colour(model->index(1, 0), RoleBackgroundColour, out));
    // a weak proxy is a category object, so its row gets the heading colour too
    RefCountedGuardedPtr<proptest::FieldProperty> target(new proptest::FieldProperty(&w, "y", "Y"));
    model->addProperty(new PropertyWeakProxy(target.get()));
    out = ModelColour();
    ASSERT_TRUE(model->colour(model->index(2, 0), RoleBackgroundColour, out));
    EXPECT_EQ(out, (ModelColour{face.Red(), face.Green(), face.Blue(), face.Alpha()}));
}

TEST(SettingsPropertyListApp, UsesTheApplicationsStore)
{
    int width = 300;
    SettingsPropertyList list;
    list.add(
        "dialog/width", [&] { return Variant(std::int32_t(width)); },
        [&](const Variant& v) { width = v.toInt(); });
    list.saveToApp();
    EXPECT_EQ(wxGetApp().settings().getValue("dialog/width").toInt(), 300);
    wxGetApp().settings().setValue("dialog/width", Variant(std::int32_t(410)));
    list.loadFromApp();
    EXPECT_EQ(width, 410);
}

} // namespace
