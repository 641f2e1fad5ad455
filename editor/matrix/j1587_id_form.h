// The J1587 message dialog apart from its windows: the parameter kind (PID, PPID, PCMD) and number of
// an identifier, the page shown beside the number, and the checks of OK.
#pragma once

#include "editor/matrix/j1939_id_form.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace editor {

class J1587IdForm
{
public:
    enum Kind : std::uint8_t { kPid = 0, kPpid = 1, kPcmd = 2, kInvalid = 255 };
    enum class Field { None, Kind, Number };
    struct Problem
    {
        Field field = Field::None;
        std::string text;
        explicit operator bool() const { return field != Field::None; }
    };
    struct Controls
    {
        std::string kindText;
        std::string numberText;
        std::string pageText;
        bool numberEnabled = true;
    };

    J1587IdForm(bool hexDisplay, bool proprietaryKinds);

    /// Number = bits 0-15, page = bits 8-15 plus 1, kind = bits 24-31.
    void SetIds(std::uint32_t id, std::uint32_t storedId);
    std::vector<std::string> KindEntries() const;
    /// "PID" 0, "PPID" 1, "PCMD" 2, anything else invalid.
    static Kind KindOfText(const std::string& text);

    /// Loads the controls from the fields.
    void Open();
    /// The kind box now shows controls.kindText.
    void KindChanged();
    /// The number edit lost the focus with controls.numberText.
    void NumberLeft();
    /// OK: the kind, then the number's range, then a message using the identifier.
    Problem Accept(const J1939IdForm::MessageLookup& lookup);

    /// Kind in bits 24-31 with the number.
    std::uint32_t GetId() const;
    /// 11 (J1587) for PID, 12 (J1587Proprietary) for PPID and PCMD; false for an invalid kind.
    bool GetIdFormat(int& format) const;
    std::uint16_t Number() const { return mNumber; }
    std::uint8_t Page() const { return mPage; }
    std::uint8_t KindValue() const { return mKind; }

    Controls controls;

private:
    bool mHex;
    bool mProprietary;
    std::uint16_t mNumber = 0;
    std::uint8_t mPage = 1;
    std::uint8_t mKind = kInvalid;
    std::uint32_t mShownId = 0;
    std::uint32_t mStoredId = 0;
};

} // namespace editor
