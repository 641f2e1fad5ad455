// The window classes of the disclaimer library: the owner-drawn buttons, the notice dialogs and the
// disclaimer dialog with its rich-text view.
#pragma once

#include "dialogs/disclaim/disclaim.h"

#include <wx/checkbox.h>
#include <wx/control.h>
#include <wx/dialog.h>
#include <wx/textctrl.h>

class wxDC;

namespace disclaim {

/// The system colours that every owner-drawn button of the library draws with, read when a button is
/// made and when the system colours change.
struct ButtonColours
{
    wxColour face, shadow, highlight, darkShadow, frame;
};
const ButtonColours& buttonColours();
void readButtonColours();

/// A push button that draws itself as a 3-D button in the system colours.
class OwnerDrawButton : public wxControl
{
public:
    OwnerDrawButton();
    /// Makes the button; isDefault sets its default-button flag.
    virtual bool CreateButton(wxWindow* parent, wxWindowID id, const wxString& text, const wxRect& rect,
        bool isDefault);
    virtual void OnClickedHook() { }

    bool IsDefaultButton() const { return mDefault & 1; }
    bool IsPressed() const { return mPressed; }

protected:
    virtual void PrepareTextDrawing(wxDC& target) { (void)target; }
    /// Fills and frames the button; returns the content rectangle.
    virtual wxRect DrawFrame(wxDC& dc, const wxRect& item, bool selected);
    virtual void FinishTextDrawing(wxDC& target) { (void)target; }
    /// The embossed look of a disabled button.
    virtual void DrawDisabled(wxDC& dc, const wxRect& content);
    virtual void DrawFocusRect(wxDC& dc, const wxRect& rect) = 0;
    virtual void DrawFocusFrame(wxDC& dc, const wxRect& item, bool selected);
    virtual void DrawText(wxDC& dc, const wxRect& content) = 0;

    wxSize DoGetBestSize() const override;

private:
    void OnPaint(wxPaintEvent& event);
    void OnMouseDown(wxMouseEvent& event);
    void OnMouseUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnFocus(wxFocusEvent& event);
    void OnSysColourChanged(wxSysColourChangedEvent& event);
    void Click();

    int mDefault = 0;
    bool mPressed = false;
    bool mInside = false;
};

/// A notice button: black text in its own Arial font, centred; several lines when it holds a line feed.
class NoticeButton : public OwnerDrawButton
{
public:
    explicit NoticeButton(int pixelHeight);

protected:
    void PrepareTextDrawing(wxDC& target) override;
    void FinishTextDrawing(wxDC& target) override;
    void DrawFocusRect(wxDC& dc, const wxRect& rect) override;
    void DrawText(wxDC& dc, const wxRect& content) override;

private:
    wxFont mFont;
};

class NoticeAcceptButton : public NoticeButton
{
public:
    NoticeAcceptButton()
        : NoticeButton(12)
    {
    }
};

class NoticeDialog;

class NoticeDeclineButton : public NoticeButton
{
public:
    explicit NoticeDeclineButton(NoticeDialog* owner)
        : NoticeButton(16)
        , mOwner(owner)
    {
    }
    NoticeDialog* Owner() const { return mOwner; }

private:
    NoticeDialog* mOwner;
};

/// A yellow notice with a red title and body and an accept and a decline button.
class NoticeDialog : public wxDialog
{
public:
    /// Creates the window; false when it cannot be made.
    bool CreateNotice();
    /// Ends the dialog as cancelled.
    virtual void Decline();

    int Country() const { return mCountry; }
    NoticeAcceptButton* AcceptButton() const { return mAccept; }
    NoticeDeclineButton* DeclineButton() const { return mDecline; }
    /// Title, body, labels and caption of this notice.
    virtual NoticeTexts Texts() const = 0;

protected:
    explicit NoticeDialog(int country)
        : mCountry(country)
    {
    }

private:
    void OnPaint(wxPaintEvent& event);
    void OnCharHook(wxKeyEvent& event);

    NoticeAcceptButton* mAccept = nullptr;
    NoticeDeclineButton* mDecline = nullptr;
    int mCountry;
};

class BetaNoticeDialog : public NoticeDialog
{
public:
    explicit BetaNoticeDialog(int country)
        : NoticeDialog(country)
    {
    }
    NoticeTexts Texts() const override { return betaNoticeTexts(Country()); }
};

class EducationalNoticeDialog : public NoticeDialog
{
public:
    explicit EducationalNoticeDialog(int country)
        : NoticeDialog(country)
    {
    }
    NoticeTexts Texts() const override { return educationalNoticeTexts(Country()); }
};

/// A rich text control that takes its whole text as one rich-text string, streamed in pieces.
class RtfTextView : public wxTextCtrl
{
public:
    /// Makes the control, white with black text whatever the theme.
    bool Create(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos, const wxSize& size,
        long style);
    /// Replaces the text; bufferSize is the size of the pieces read.
    void StreamIn(const std::string& rtf, std::size_t bufferSize = 4096);
};

/// The disclaimer: the terms in a rich-text view, an optional "do not show again" box, the notices
/// before it.
class DisclaimerDialog : public wxDialog
{
public:
    DisclaimerDialog(int country, bool extendedTerms, bool withBetaNotice, bool withEducationalNotice,
        bool withCheckBox);
    /// Creates the window; false when it cannot be made.
    bool CreateDialog();
    /// Shows the notices, then the disclaimer: 1 accepted, 2 cancelled or a notice declined.
    int Run();

    bool TransferDataFromWindow() override;

    RtfTextView* TermsView() const { return mView; }
    wxCheckBox* CheckBox() const { return mCheckBox; }
    int CheckValue() const { return mCheckValue; }

private:
    void Initialise();

    RtfTextView* mView = nullptr;
    wxCheckBox* mCheckBox = nullptr;
    int mCheckValue = 0;
    int mExtendedTerms;
    int mCountry;
    bool mWithBetaNotice;
    bool mWithEducationalNotice;
    bool mWithCheckBox;
};

} // namespace disclaim
