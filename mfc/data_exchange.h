// Dialog data exchange: the direction of one exchange, the control a failure puts the focus on, the
// failure that ends it, and the framework's own text, number and length exchanges. The dialog layer
// reaches its controls through CDataExchangeWindow; headless code and tests give one of their own.
#pragma once

#include <exception>
#include <string>

namespace editor {

/// Thrown by CDataExchange::Fail; the dialog's exchange catches it, focuses the control and stays open.
class VDataExchangeFailure : public std::exception
{
public:
    explicit VDataExchangeFailure(int controlId)
        : mControlId(controlId)
    {
    }
    int ControlId() const { return mControlId; }
    const char* what() const noexcept override { return "dialog data exchange failed"; }

private:
    int mControlId;
};

/// The controls of the dialog being exchanged, by id.
class CDataExchangeWindow
{
public:
    virtual std::string GetControlText(int controlId) const = 0;
    virtual void SetControlText(int controlId, const std::string& text) = 0;
    /// Limits what the user can type into an edit control (characters).
    virtual void LimitText(int controlId, int maxChars) = 0;

protected:
    ~CDataExchangeWindow() = default;
};

class CDataExchange
{
public:
    /// saveAndValidate: true while the dialog's data is read back (saved), false while it is loaded.
    /// Without a window the controls read as empty texts and writes go nowhere.
    explicit CDataExchange(bool saveAndValidate, CDataExchangeWindow* window = nullptr)
        : m_bSaveAndValidate(saveAndValidate)
        , mWindow(window)
    {
    }

    /// Makes the edit control the one a failure puts the focus on.
    void PrepareEditCtrl(int controlId) { mControlId = controlId; }
    /// The control prepared last; 0 when none.
    int ControlId() const { return mControlId; }
    /// Ends the exchange: throws VDataExchangeFailure with the prepared control.
    [[noreturn]] void Fail() const { throw VDataExchangeFailure(mControlId); }

    CDataExchangeWindow* Window() const { return mWindow; }

    const bool m_bSaveAndValidate;

private:
    CDataExchangeWindow* mWindow;
    int mControlId = 0;
};

/// The framework's text exchange: loading writes the text into the control, saving reads it back.
void DDX_Text(CDataExchange* pDX, int controlId, std::string& value);
/// The framework's exchange of a double: loading writes 15 significant digits; saving reads a decimal
/// number (blanks around it allowed) and otherwise shows "Please enter a number." and fails.
void DDX_Text(CDataExchange* pDX, int controlId, double& value);
/// The framework's length check: loading limits the prepared control to maxChars characters; saving
/// a longer text shows "Please enter no more than <n> characters." and fails.
void DDV_MaxChars(CDataExchange* pDX, const std::string& value, int maxChars);
/// The framework's range check of a long: saving a value outside the range shows "Please enter an
/// integer between <min> and <max>." and fails. Nothing happens while loading.
void DDV_MinMaxLong(CDataExchange* pDX, long value, long minValue, long maxValue);

/// Characters (code points) of a UTF-8 text.
std::size_t Utf8CharacterCount(const std::string& text);

} // namespace editor
