// The built-in column providers: read-only columns the editor adds to its object lists without a
// plug-in library. The plain one lists a signal's messages; the ARINC 825 one also splits message
// identifiers into their channel and function fields.
#pragma once

#include <memory>
#include <string>

namespace editor {

class VMessageAd;
class VMessageSignalAd;
class VNodeAd;
class VNodeRxSignalAd;
class VNodeTxMsgAd;
class VSgbDatabase;
class VSgbUserInfos;
class VSignalAd;

class VInternalPlugIn
{
public:
    /// Registers the "Message(s)" column of the signal lists in the column sets.
    explicit VInternalPlugIn(VSgbUserInfos& columns);
    virtual ~VInternalPlugIn() = default;

    virtual std::string NodeTxMessageCell(const VNodeTxMsgAd& relation, const std::string& column) const;
    virtual std::string NodeRxSignalCell(const VNodeRxSignalAd& relation, const std::string& column) const;
    virtual std::string MessageSignalCell(const VMessageSignalAd& relation, const std::string& column) const;
    /// "Message(s)": the names of the signal's messages in relation order, separated by "; ".
    virtual std::string SignalCell(const VSignalAd& signal, const std::string& column) const;
    virtual std::string NodeCell(const VNodeAd& node, const std::string& column) const;
    virtual std::string MessageCell(const VMessageAd& message, const std::string& column) const;

protected:
    static std::string NotAvailable();
};

class VInternalPlugInARINC825 : public VInternalPlugIn
{
public:
    /// profile: 2 for "ARINC825" databases, 3 for "ARINC825V3". Registers the LCC and FID columns of
    /// the message lists and of the nodes' transmitted-message lists after the plain columns.
    VInternalPlugInARINC825(VSgbUserInfos& columns, int profile);

    std::string NodeTxMessageCell(const VNodeTxMsgAd& relation, const std::string& column) const override;
    std::string MessageCell(const VMessageAd& message, const std::string& column) const override;

    const std::string& LccColumn() const { return mLccColumn; }
    const std::string& FidColumn() const { return mFidColumn; }
    int Profile() const { return mProfile; }

private:
    std::string Decode(std::uint32_t identifier, const std::string& column) const;

    std::string mLccColumn = "LCC";
    std::string mFidColumn = "FID (Source/Client/PHSM)/SourceAddress)";
    int mProfile;
};

/// Kinds of the factory: 0 ARINC 825 version 3, 1 ARINC 825, 3 plain; any other gives none.
std::unique_ptr<VInternalPlugIn> CreateInternalPlugIn(VSgbUserInfos& columns, int kind);
/// The kind for a database's protocol types: "ARINC825" first, then "ARINC825V3", else plain.
int InternalPlugInKindOf(bool hasArinc825, bool hasArinc825V3);
/// The provider a freshly loaded database gets: "ARINC825" first, then "ARINC825V3", else plain.
std::unique_ptr<VInternalPlugIn> CreateInternalPlugInFor(const VSgbDatabase& database, VSgbUserInfos& columns);

} // namespace editor
