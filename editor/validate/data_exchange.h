// Dialog data exchange as the validation results take part in it: the direction of the exchange, the
// control that a failure puts the focus on, and the failure that ends the exchange.
#pragma once

#include <exception>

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

class CDataExchange
{
public:
    /// saveAndValidate: true while the dialog's data is read back (saved), false while it is loaded.
    explicit CDataExchange(bool saveAndValidate)
        : m_bSaveAndValidate(saveAndValidate)
    {
    }

    /// Makes the edit control the one a failure puts the focus on.
    void PrepareEditCtrl(int controlId) { mControlId = controlId; }
    /// The control prepared last; 0 when none.
    int ControlId() const { return mControlId; }
    /// Ends the exchange: throws VDataExchangeFailure with the prepared control.
    [[noreturn]] void Fail() const { throw VDataExchangeFailure(mControlId); }

    const bool m_bSaveAndValidate;

private:
    int mControlId = 0;
};

} // namespace editor
