/*
 * Splits an identifier into kind, number and page, keeps these in step with the dialog's texts and
 * composes the identifier again. SetIds comes first, then Open fills controls; KindChanged and
 * NumberLeft follow the user's edits. Accept parses the texts again, stores the parts and checks
 * for duplicates, after which GetId and GetIdFormat read the stored parts.
 */
#include "editor/matrix/j1587_id_form.h"

#include "editor/matrix/internal/c_scan.h"
#include "editor/strings/res_string.h"

#include <cstdio>

namespace editor {

namespace {

// Indexed by the Kind values 0 to 2, so the order here must match the enum.
constexpr const char* kKindTexts[] = { "PID", "PPID", "PCMD" };
constexpr const char* kInvalidKindText = "INVALID";

} // namespace

J1587IdForm::J1587IdForm(bool hexDisplay, bool proprietaryKinds)
    : mHex(hexDisplay)
    , mProprietary(proprietaryKinds)
{
}

void J1587IdForm::SetIds(std::uint32_t id, std::uint32_t storedId)
{
    mShownId = id;
    mStoredId = storedId;
    // For 0x01000305 the number is 0x0305, the page 3 + 1 = 4 and the kind 1 (PPID). The number
    // keeps the page bits. A page byte of 0xFF wraps to page 0.
    mNumber = static_cast<std::uint16_t>(id & 0xFFFF);
    mPage = static_cast<std::uint8_t>(((id >> 8) & 0xFF) + 1);
    mKind = static_cast<std::uint8_t>(id >> 24);
}

// The entries stand in Kind order, which lets Open compare a kind with the entry count: without
// the proprietary kinds the count is 1, so kinds 1 and 2 are refused.
std::vector<std::string> J1587IdForm::KindEntries() const
{
    std::vector<std::string> entries { kKindTexts[kPid] };
    if (mProprietary) {
        entries.push_back(kKindTexts[kPpid]);
        entries.push_back(kKindTexts[kPcmd]);
    }
    return entries;
}

J1587IdForm::Kind J1587IdForm::KindOfText(const std::string& text)
{
    for (int kind = kPid; kind <= kPcmd; ++kind)
        if (text == kKindTexts[kind])
            return static_cast<Kind>(kind);
    return kInvalid;
}

void J1587IdForm::Open()
{
    // A kind the box does not offer (a proprietary one without the proprietary kinds) counts as
    // invalid too: there is no entry to select.
    if (mKind >= KindEntries().size()) {
        controls.kindText = kInvalidKindText;
        controls.numberEnabled = false;
        controls.numberText = DialogNumberText(mNumber, mHex);
        controls.pageText = DialogNumberText(mPage, mHex);
        return;
    }
    controls.kindText = kKindTexts[mKind];
    controls.numberText = DialogNumberText(mNumber, mHex);
    controls.numberEnabled = true;
    controls.pageText = mKind == kPcmd ? std::string() : DialogNumberText(mPage, mHex);
}

// Changes the texts only; mKind keeps its old value until NumberLeft or Accept. An unknown kind
// text leaves the page text as it is.
void J1587IdForm::KindChanged()
{
    const Kind kind = KindOfText(controls.kindText);
    if (kind == kPcmd)
        controls.pageText.clear();
    else if (kind != kInvalid)
        controls.pageText = DialogNumberText(mPage, mHex);
    controls.numberEnabled = true;
}

void J1587IdForm::NumberLeft()
{
    const std::optional<long long> number = matrix_detail::ScanInteger(controls.numberText);
    // Text without digits counts as 0 and larger values keep their low 16 bits: 70000 becomes
    // 4464. No range check happens here, that is left to Accept.
    mNumber = static_cast<std::uint16_t>(number ? static_cast<unsigned long long>(*number) & 0xFFFF : 0);
    mPage = static_cast<std::uint8_t>(((mNumber >> 8) + 1) & 0xFF);
    const Kind kind = KindOfText(controls.kindText);
    if (kind != kInvalid)
        mKind = kind;
    Open();
}

J1587IdForm::Problem J1587IdForm::Accept(const J1939IdForm::MessageLookup& lookup)
{
    const Kind kind = KindOfText(controls.kindText);
    if (kind == kInvalid)
        return { Field::Kind, VResString(34513).str() };
    const std::optional<long long> number = matrix_detail::ScanInteger(controls.numberText);
    const std::uint16_t value
        = static_cast<std::uint16_t>(number ? static_cast<unsigned long long>(*number) & 0xFFFF : 0);
    // PCMD numbers run from 0 to 255, PID and PPID numbers from 0 to 2047.
    const std::uint32_t limit = kind == kPcmd ? 256 : 2048;
    if (value >= limit)
        return { Field::Number, RangeMessage(0, limit - 1, mHex) };
    // Stored before the duplicate test because GetId composes from these fields; after a duplicate
    // is reported they hold the refused values.
    mKind = kind;
    mNumber = value;
    mPage = static_cast<std::uint8_t>(((mNumber >> 8) + 1) & 0xFF);
    const std::uint32_t id = GetId();
    // The two identifiers given to SetIds are exempt, otherwise a message would clash with itself.
    // An empty lookup skips the test.
    if (id == mShownId || id == mStoredId || !lookup)
        return {};
    if (const std::optional<std::string> user = lookup(id))
        return { Field::Number,
            matrix_detail::FillStrings(VResString(34145).str(), { DialogNumberText(id, mHex), *user }) };
    return {};
}

std::uint32_t J1587IdForm::GetId() const
{
    // Bits 16 to 23 come out as 0, whatever the identifier given to SetIds had there.
    return (static_cast<std::uint32_t>(mKind) << 24) | mNumber;
}

bool J1587IdForm::GetIdFormat(int& format) const
{
    if (mKind == kPid) {
        format = 11;
        return true;
    }
    if (mKind == kPpid || mKind == kPcmd) {
        format = 12;
        return true;
    }
    return false;
}

} // namespace editor
