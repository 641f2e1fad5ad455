// The file dialog ends only once the toolkit's chooser inside it has taken what it was given, by
// whichever way it is ended, and the first end's answer stands.
#include "vork/gui/file_dialog.h"

#include "vork/gui/tests/dialog_answerer.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

namespace vork::gui::wx {
namespace {

using testing::DialogAnswerer;

TEST(FileDialog, EndsOnlyOnceItsChooserHasTakenTheGivenName)
{
    const std::filesystem::path folder = qor::testing::scratchFolder();
    std::ofstream(folder / "qwil.txt") << "x";
    struct Case
    {
        const char* label;
        long style;
        const char* name;
        int firstEnd;
        int secondEnd; // 0: none
        bool selectedFirst; // an opened file is selected once its folder is read: wait for that
    };
    const Case cases[] = {
        { "save, a new name, OK", wxFD_SAVE | wxFD_OVERWRITE_PROMPT, "zeta", wxID_OK, 0, false },
        { "save, an existing name, Cancel", wxFD_SAVE, "qwil.txt", wxID_CANCEL, 0, false },
        { "save, OK then Cancel while ending", wxFD_SAVE, "zeta", wxID_OK, wxID_CANCEL, false },
        { "open, an existing file, OK", wxFD_OPEN | wxFD_FILE_MUST_EXIST, "qwil.txt", wxID_OK, 0, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string chosen = (folder / c.name).string();
        auto dialog = std::make_unique<FileDialog>(nullptr, "Zeta Files", wxString(), wxString(), "*", c.style);
        DialogAnswerer answerer("file-dialog", [&](wxDialog* shown) {
            ASSERT_EQ(shown, dialog.get());
            dialog->SetPath(wxString::FromUTF8(chosen));
            if (c.selectedFirst) {
                EXPECT_TRUE(qor::testing::pumpUntil([&] { return dialog->GetPath().utf8_string() == chosen; }, 60000));
            }
            // ended at once, while the chooser may have yet to take the name
            shown->EndModal(c.firstEnd);
            if (c.secondEnd)
                shown->EndModal(c.secondEnd);
        });
        const int answer = dialog->ShowModal();
        const bool queuedAfterEnd = dialog->chooserWorkQueued();
        EXPECT_EQ(answerer.count(), 1);
        EXPECT_EQ(answer, c.firstEnd) << "the first end's answer";
        EXPECT_FALSE(queuedAfterEnd) << "the chooser still had work queued when the dialog ended";
        EXPECT_FALSE(dialog->IsModal());
        if (answer == wxID_OK) {
            EXPECT_EQ(dialog->GetPath().utf8_string(), chosen);
        }
    }
}

} // namespace
} // namespace vork::gui::wx
