// The clipboard turn: taken while nobody has the clipboard, refused without the toolkit's assertion
// while someone has it open (the nested question of a handler the toolkit runs meanwhile), and the
// clipboard stays open for its first opener.
#include "vork/gui/clipboard_turn.h"

#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>

namespace {

using vork::gui::ClipboardTurn;

TEST(ClipboardTurn, OneOpenAtATime)
{
    ASSERT_FALSE(wxTheClipboard->IsOpened());
    {
        ClipboardTurn turn;
        ASSERT_TRUE(turn);
        EXPECT_TRUE(wxTheClipboard->IsOpened());
        wxTheClipboard->SetData(new wxTextDataObject("first"));
        {
            ClipboardTurn nested; // no second open, no assertion
            EXPECT_FALSE(nested);
        }
        EXPECT_TRUE(wxTheClipboard->IsOpened()) << "still open for the first turn";
    }
    EXPECT_FALSE(wxTheClipboard->IsOpened());

    // Someone else's open: no turn, and their clipboard is left as it is.
    ASSERT_TRUE(wxTheClipboard->Open());
    {
        ClipboardTurn turn;
        EXPECT_FALSE(turn);
    }
    EXPECT_TRUE(wxTheClipboard->IsOpened());
    wxTheClipboard->Close();

    ClipboardTurn again;
    ASSERT_TRUE(again);
    wxTextDataObject text;
    EXPECT_TRUE(wxTheClipboard->GetData(text));
    EXPECT_EQ(text.GetText(), "first");
}

} // namespace
