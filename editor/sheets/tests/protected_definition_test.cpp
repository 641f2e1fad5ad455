// With the behaviour module loaded, a definition the data layer reports as protected can be looked at
// but not changed on its sheet. Its own program: whether the module is loaded is asked once per run.
#include "editor/sheets/attr_def_sheet.h"

#include "editor/sheets/tests/sheet_test_support.h"

#include "editor/data/attribute_ad.h"
#include "editor/data/data_ad.h"
#include "editor/viewdata/attr_def_views.h"

#include "vork/gui/tests/dialog_answerer.h"

#include <dlfcn.h>

namespace editor {
namespace {

using namespace vork::gui::wx::testing;

constexpr char kProtectedBody[] = R"(BU_: N1
BO_ 100 M1: 8 N1
BA_DEF_ BO_ "Locked" INT 0 1000;
BA_DEF_ BO_ "Free" INT 0 1000;
)";

class ProtectedDefinitionTest : public testing::ViewFixture
{
protected:
    void SetUp() override
    {
        stub = dlopen(BEHAVIOUR_STUB_PATH, RTLD_NOW);
        ASSERT_NE(stub, nullptr) << dlerror();
        previous = SetAttrDefRightsQuery([](const VAttrDefAd& definition) { return definition.GetName() == "Locked" ? 1 : 0; });
        ViewFixture::SetUp();
        OpenBody(kProtectedBody, "protected.dbc");
    }
    void TearDown() override
    {
        ViewFixture::TearDown();
        SetAttrDefRightsQuery(previous);
        if (stub)
            dlclose(stub);
    }
    void* stub = nullptr;
    AttrDefRightsQuery previous;
};

TEST_F(ProtectedDefinitionTest, EveryFieldIsDisabledAndTheCommentReadOnly)
{
    const struct
    {
        const char* name;
        bool enabled;
    } cases[] = { { "Locked", false }, { "Free", true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VSgbViewAttrDef view(*db().FindAttrDef(c.name), *document, 30);
        for (int field = 0; field <= 6; ++field)
            EXPECT_EQ(view.CheckModifiable(field).Type(), c.enabled ? 0 : 204) << field;
        VSgbAttrDefSheet sheet(view, "Attribute Definition", nullptr, 0, nullptr);
        DialogAnswerer answerer("attr-def-protected", [&](wxDialog* shown) {
            wxWindow* page = sheet.DefinitionPage().GetSafeWnd();
            for (int id : { VSgbAttrDefDialog::kName, VSgbAttrDefDialog::kObjectType, VSgbAttrDefDialog::kValueType,
                     VSgbAttrDefDialog::kDefaultInt, VSgbAttrDefDialog::kMinimum, VSgbAttrDefDialog::kMaximum })
                EXPECT_EQ(page->FindWindow(id)->IsEnabled(), c.enabled) << id;
            clickButton(shown, wxID_CANCEL);
        });
        sheet.DoModal();
        EXPECT_FALSE(sheet.CommentPage().IsEditable()); // a DBC database keeps no definition comments
    }
}

} // namespace
} // namespace editor
