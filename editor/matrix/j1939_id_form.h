// The J1939 message dialog apart from its windows: splitting a 29-bit identifier into PGN, priority,
// source and destination, the rules that enable and fill the address boxes as the PGN changes, the
// reading of typed addresses, and the checks of OK with the composed identifier.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace editor {

inline constexpr std::uint32_t kJ1939MaxPgn = 0x3FFFF;
inline constexpr std::uint32_t kJ1939NullAddress = 254;
inline constexpr std::uint32_t kJ1939GlobalAddress = 255;

/// A destination-specific (PDU1) group: PDU format below 240.
constexpr bool IsPdu1Pgn(std::uint32_t pgn)
{
    return (pgn & 0xFF00) < 0xF000;
}

struct J1939IdFields
{
    std::uint32_t pgn = 0; ///< 18 bits, the PS byte cleared for PDU1
    std::uint32_t priority = 0;
    std::uint32_t source = 0;
    std::uint32_t destination = 0; ///< 255 for PDU2
    std::uint32_t dataPage = 0; ///< bits 16-17 of the PGN
};

J1939IdFields SplitJ1939Identifier(std::uint32_t id);
/// PDU1: the PS byte is the destination; PDU2: the PGN's low byte; then source and priority.
std::uint32_t ComposeJ1939Identifier(const J1939IdFields& fields);

/// A number as the identifier dialogs show it: "0x%X" in hexadecimal display, else "%u".
std::string DialogNumberText(std::uint32_t value, bool hex);
/// The range message 34138 with the two bounds in the display base.
std::string RangeMessage(std::uint32_t lower, std::uint32_t upper, bool hex);

class J1939IdForm
{
public:
    enum class Field { None, Source, Destination, Priority, Pgn };
    /// A refused input: the control to focus and the message to show.
    struct Problem
    {
        Field field = Field::None;
        std::string text;
        explicit operator bool() const { return field != Field::None; }
    };
    /// The name of a message that already has the identifier, if any.
    using MessageLookup = std::function<std::optional<std::string>(std::uint32_t id)>;

    /// What the four controls show.
    struct Controls
    {
        std::string pgnText;
        std::string priorityText;
        std::string sourceText;
        std::string destinationText;
        bool sourceEnabled = true;
        bool destinationEnabled = true;
    };

    explicit J1939IdForm(bool hexDisplay);

    /// Splits the identifier; false when its source address was 255 and became 0 (the caller shows
    /// message 34220).
    bool SetIds(std::uint32_t id, std::uint32_t storedId);
    void SetPgMode(bool pgMode) { mPgMode = pgMode; }
    void SetMessageName(const std::string& name) { mMessageName = name; }
    bool IsPgMode() const { return mPgMode; }
    bool IsHexDisplay() const { return mHex; }

    std::string Title() const;
    std::vector<std::string> SourceEntries() const;
    std::vector<std::string> DestinationEntries() const;
    std::vector<std::string> PriorityEntries() const;
    /// The entry text of an address: "* (Null Address)", "All" or the number.
    std::string AddressEntry(std::uint32_t address) const;

    /// Loads the controls from the fields and applies the PGN's rules.
    void Open();
    /// The PGN edit lost the focus with the text in controls.pgnText. A text that does not read is
    /// refused with the range message and changes nothing.
    Problem PgnLeft();
    /// Text typed into an address box that is none of its entries: the box's new text (an entry, or
    /// the number written back), or nothing when the text stays as typed.
    std::optional<std::string> AddressTyped(const std::string& text, bool destination) const;
    /// "* (Null Address)" or "*" 254, "All" 255 (any case), else the text read with "%li".
    static std::optional<long long> ReadAddress(const std::string& text);
    /// OK: checks the controls in order, composes the identifier and looks for a message using it.
    /// Nothing is refused: the fields hold the new values and GetId the identifier.
    Problem Accept(const MessageLookup& lookup);

    std::uint32_t GetId() const;
    const J1939IdFields& Fields() const { return mFields; }

    Controls controls;

private:
    void ApplyPgn(std::uint32_t pgn);
    void ApplyDestinationRule();

    bool mHex;
    bool mPgMode = false;
    std::string mMessageName;
    std::uint32_t mShownId = 0;
    std::uint32_t mStoredId = 0;
    J1939IdFields mFields;
};

} // namespace editor
