// Ending the edit the keyboard's focus is in before a command: the focused text field's typed text
// is taken, the outermost control around the focus that holds an edit ends it, a refusal keeps the
// command from going on, and a focus outside the window is left alone.
#include "vork/widgets/pending_edit.h"

#include "vork/base/refused_value.h"
#include "vork/widgets/panel.h"
#include "vork/widgets/tests/gui_util.h"
#include "vork/widgets/text_edit.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/sizer.h>

#include <string>
#include <vector>

namespace {

using namespace vork::gui::wx;

/// A panel around a text field that ends the field's edit its own way (as a chooser does).
class EditingPanel : public Panel, public PendingEdit
{
public:
    explicit EditingPanel(wxWindow* parent)
        : Panel(parent, 0)
    {
        field = new TextEdit(this, "held");
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(field, 0, wxEXPAND);
        SetSizer(sizer);
    }
    void commitPendingEdit() override
    {
        ++commits;
        if (refuse)
            vork::noteRefusedValue();
        else
            field->commit();
    }
    TextEdit* field = nullptr;
    int commits = 0;
    bool refuse = false;
};

struct Frames
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "edits", wxPoint(50, 50), wxSize(360, 200));
    wxFrame* other = new wxFrame(nullptr, wxID_ANY, "other", wxPoint(450, 50), wxSize(200, 100));
    TextEdit* plain = nullptr;
    EditingPanel* panel = nullptr;
    TextEdit* elsewhere = nullptr;
    std::vector<std::string> finished;

    Frames()
    {
        plain = new TextEdit(frame, "one");
        panel = new EditingPanel(frame);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(plain, 0, wxEXPAND);
        sizer->Add(panel, 0, wxEXPAND);
        frame->SetSizer(sizer);
        elsewhere = new TextEdit(other, "far");
        for (TextEdit* edit : { plain, panel->field, elsewhere })
            edit->editingFinished.connect(edit, [this](const vork::String& text) { finished.push_back(vork::toUtf8(text)); });
        frame->Show();
        other->Show();
        frame->Layout();
        qor::testing::pumpUntil([&] { return frame->IsShownOnScreen() && other->IsShownOnScreen(); });
    }
    ~Frames()
    {
        // the window that holds the focus goes first, while the other one still stands
        if (wxWindow::FindFocus() == elsewhere) {
            other->Destroy();
            frame->Destroy();
            return;
        }
        frame->Destroy();
        other->Destroy();
    }
    /// The text typed over the field's, not yet ended.
    static void typeOver(TextEdit* edit, const char* text)
    {
        edit->SelectAll();
        edit->WriteText(text);
    }
};

TEST(PendingEdit, TheFocusedFieldsTypedTextIsTakenBeforeACommand)
{
    Frames f;
    ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(f.plain));
    Frames::typeOver(f.plain, "two");
    EXPECT_TRUE(commitFocusedEdit(f.frame));
    EXPECT_EQ(f.finished, std::vector<std::string> { "two" });
    EXPECT_EQ(vork::toUtf8(f.plain->committedText()), "two");
    // nothing typed since: nothing more reported
    EXPECT_TRUE(commitFocusedEdit(f.frame));
    EXPECT_EQ(f.finished.size(), 1u);
}

TEST(PendingEdit, TheOutermostEditAroundTheFocusEndsItAndItsRefusalHoldsTheCommand)
{
    Frames f;
    ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(f.panel->field));
    Frames::typeOver(f.panel->field, "typed");
    f.panel->refuse = true;
    EXPECT_FALSE(commitFocusedEdit(f.frame)) << "a refused edit lets the command go on";
    EXPECT_EQ(f.panel->commits, 1);
    EXPECT_TRUE(f.finished.empty()) << "the field ended its edit itself, past the panel";
    f.panel->refuse = false;
    EXPECT_TRUE(commitFocusedEdit(f.frame));
    EXPECT_EQ(f.panel->commits, 2);
    EXPECT_EQ(f.finished, std::vector<std::string> { "typed" });
}

TEST(PendingEdit, AFocusOutsideTheWindowOrNoneIsLeftAlone)
{
    Frames f;
    ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(f.elsewhere));
    Frames::typeOver(f.elsewhere, "near");
    EXPECT_TRUE(commitFocusedEdit(f.frame));
    EXPECT_TRUE(f.finished.empty()) << "another window's field was ended";
    EXPECT_EQ(vork::toUtf8(f.elsewhere->getValue()), "near");
    EXPECT_TRUE(commitFocusedEdit(nullptr));
    EXPECT_TRUE(f.finished.empty());
}

} // namespace
