/*
 * Adds built-in columns to the editor's object lists and supplies the text of their cells. The
 * constructors register column names with the column managers, and the cell methods later
 * recognise a column by comparing its name with the same text. The base class fills the messages
 * column of signals, while the derived class also decodes CAN identifiers through Decode.
 * CreateInternalPlugInFor picks the class and profile from the protocols of the database.
 */
#include "editor/plugins/internal_columns.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/data/database.h"
#include "editor/shell/settings.h"
#include "editor/strings/res_string.h"
#include "editor/userinfo/user_infos.h"
#include "editor/utilities/arinc825_id.h"

#include <cstdio>

namespace editor {

namespace {

constexpr unsigned kMessagesColumnText = 34643;

// An object type without a column manager is skipped silently, so its column is simply absent.
void registerColumn(VSgbUserInfos& columns, int objectType, const std::string& name)
{
    if (VSgbColumnManager* manager = columns.GetColumnManager(objectType))
        manager->AddPlugInColumn(name, true);
}

std::string formatFieldValue(std::uint32_t value)
{
    // The longest results, 0xFFFFFFFF and 4294967295, have 10 characters and fit with their end
    // mark. With number format 2 the value 26 reads 0x1A, otherwise 26.
    char text[16];
    std::snprintf(text, sizeof text, GetNumberFormat() == 2 ? "0x%X" : "%u", value);
    return text;
}

} // namespace

VInternalPlugIn::VInternalPlugIn(VSgbUserInfos& columns)
{
    registerColumn(columns, 10, VResString(kMessagesColumnText).str());
}

std::string VInternalPlugIn::NotAvailable()
{
    return "<n.a.>";
}

std::string VInternalPlugIn::NodeTxMessageCell(const VNodeTxMsgAd&, const std::string&) const
{
    return NotAvailable();
}

std::string VInternalPlugIn::NodeRxSignalCell(const VNodeRxSignalAd&, const std::string&) const
{
    return NotAvailable();
}

std::string VInternalPlugIn::MessageSignalCell(const VMessageSignalAd&, const std::string&) const
{
    return NotAvailable();
}

// Joins the names of the messages that carry the signal, such as "Engine; Brake". Another column,
// or a signal in no message, gives an empty text and not "<n.a.>".
std::string VInternalPlugIn::SignalCell(const VSignalAd& signal, const std::string& column) const
{
    std::string text;
    if (column != VResString(kMessagesColumnText).str())
        return text;
    for (const VMessageSignalAd* relation : signal.GetMessageSignals()) {
        if (!text.empty())
            text += "; ";
        text += relation->GetMessageAd().GetName();
    }
    return text;
}

std::string VInternalPlugIn::NodeCell(const VNodeAd&, const std::string&) const
{
    return NotAvailable();
}

std::string VInternalPlugIn::MessageCell(const VMessageAd&, const std::string&) const
{
    return NotAvailable();
}

VInternalPlugInARINC825::VInternalPlugInARINC825(VSgbUserInfos& columns, int profile)
    : VInternalPlugIn(columns)
    , mProfile(profile)
{
    // The base constructor has already added the messages column. Decode compares with these same
    // two members, so they must not change after registration.
    registerColumn(columns, 8, mLccColumn);
    registerColumn(columns, 8, mFidColumn);
    registerColumn(columns, 35, mLccColumn);
    registerColumn(columns, 35, mFidColumn);
}

std::string VInternalPlugInARINC825::NodeTxMessageCell(const VNodeTxMsgAd& relation, const std::string& column) const
{
    return Decode(static_cast<std::uint32_t>(relation.GetMessageAd().GetCanId()), column);
}

std::string VInternalPlugInARINC825::MessageCell(const VMessageAd& message, const std::string& column) const
{
    return Decode(static_cast<std::uint32_t>(message.GetCanId()), column);
}

std::string VInternalPlugInARINC825::Decode(std::uint32_t identifier, const std::string& column) const
{
    const Arinc825Id id(identifier, mProfile, 2);
    std::uint32_t lcc = 0;
    // Both columns depend on this field, so neither has a value if it can't be read.
    if (!id.GetFieldValue(Arinc825Id::kLcc, lcc))
        return NotAvailable();
    const auto withName = [&id](int kind, std::uint32_t value) {
        std::string text = formatFieldValue(value);
        std::string name;
        id.GetValueName(kind, value, name);
        if (!name.empty())
            text += " - " + name;
        return text;
    };
    if (column == mLccColumn)
        return lcc == 0 ? NotAvailable() : withName(Arinc825Id::kLcc, lcc);
    if (column == mFidColumn) {
        // With a profile above 2, an lcc of 3 shows the source address in this column; profile 2
        // keeps the FID for the same lcc.
        const int kind = lcc == 3 && mProfile > 2 ? Arinc825Id::kSourceAddress : Arinc825Id::kFid;
        std::uint32_t value = 0;
        if (!id.GetFieldValue(kind, value))
            return NotAvailable();
        return withName(kind, value);
    }
    return NotAvailable();
}

// A kind without a case, 2 included, gives null, so a direct caller has to check the result.
std::unique_ptr<VInternalPlugIn> CreateInternalPlugIn(VSgbUserInfos& columns, int kind)
{
    switch (kind) {
    case 0:
        return std::make_unique<VInternalPlugInARINC825>(columns, 3);
    case 1:
        return std::make_unique<VInternalPlugInARINC825>(columns, 2);
    case 3:
        return std::make_unique<VInternalPlugIn>(columns);
    default:
        return nullptr;
    }
}

int InternalPlugInKindOf(bool hasArinc825, bool hasArinc825V3)
{
    if (hasArinc825)
        return 1;
    return hasArinc825V3 ? 0 : 3;
}

std::unique_ptr<VInternalPlugIn> CreateInternalPlugInFor(const VSgbDatabase& database, VSgbUserInfos& columns)
{
    const bool arinc825 = database.HasProtocolType("ARINC825");
    // ARINC825 wins if both protocols are present, and V3 is looked up only without it. A database
    // with just V3 gets kind 0 and so profile 3.
    return CreateInternalPlugIn(columns, InternalPlugInKindOf(arinc825, !arinc825 && database.HasProtocolType("ARINC825V3")));
}

} // namespace editor
