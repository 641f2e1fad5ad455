// The sheet of a network: its definition page (name, protocol, baud rate) that keeps the protocol in
// step with the "BusType" attribute through a text the sheet holds, the pages of its nodes and
// vehicles, the Attributes and Comment pages; an apply that turns the network into a CAN FD network also makes the message definitions
// CAN FD needs. Also the network-node relation sheet, whose only change is the row's attributes.
#pragma once

#include "editor/sheets/attribute_page.h"
#include "editor/sheets/comment_page.h"
#include "editor/sheets/object_sheet.h"
#include "editor/sheets/relation_definition_page.h"

#include <memory>
#include <string>

class wxChoice;

namespace editor {

class VNetworkAd;
class VSgbNodeDialog;
class VSgbObjectListPage;
class VSgbVehicleListDialog;
class VSgbViewNetwork;
class VSgbViewNetworkNode;
class VSgbNetworkSheet;

/// The twelve protocol texts the list offers, from "Unspecified" to "ARINC429".
const std::vector<std::string>& NetworkProtocolTexts();

class VSgbNetworkDialog : public VSgbPropertyPage
{
public:
    enum : int { kTemplateId = 164, kName = 1003, kProtocol = 1075, kBaudrate = 1006, kProtocolLabel = 1225,
        kBaudrateLabel = 1226 };
    VSgbNetworkDialog(VSgbViewNetwork& view, bool editable);
    /// The read-only page of a relation's network end (a view of its own, context 30).
    VSgbNetworkDialog(VNetworkAd& network, VSgbDatabaseDocument& document, unsigned captionId);
    ~VSgbNetworkDialog() override;

    void SetNetworkSheet(VSgbNetworkSheet* sheet) { mNetworkSheet = sheet; }
    /// Name, protocol (read from the text: "CAN" is 0; only when the text is no longer the one the
    /// page started with) and baud rate into the copy; a refused value is an internal error.
    void WriteTo(VNetworkAd& network) const;
    /// Saving: the sheet's bus-type text := the protocol text, once the user has chosen a protocol
    /// (a page left untouched, or one whose name or baud rate alone changed, leaves the text alone).
    /// Loading: a bus-type text other than the network's own that names a protocol (any case)
    /// selects it, another one selects "Unspecified". Only with a "BusType" string definition of
    /// networks and a sheet.
    void SyncBusType(bool saving);
    bool HasBusTypeAttrDef() const;
    const std::string& GetProtocolText() const { return mProtocolText; }
    VSgbViewNetwork& GetView() const { return *mView; }

    /// Shown again: reloads, taking the bus type the Attributes page left.
    bool OnSetActive() override;

protected:
    void CreateControls() override;
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX, bool full) override;

private:
    bool Modifiable(int column) const;

    /// The protocol text the network starts with: its "BusType" value where that names a protocol.
    void LoadProtocolText(const VNetworkAd& network);

    std::string mNetworkName;
    std::string mProtocolText;
    std::string mLoadedProtocolText;
    bool mProtocolChosen = false;
    int mBaudrate = 0;
    std::unique_ptr<VSgbViewNetwork> mOwnView; // the relation forms' view
    VSgbViewNetwork* mView;
    bool mEditable;
    VSgbNetworkSheet* mNetworkSheet = nullptr;
};

/// The Attributes page of the network sheet: shown again, it takes the protocol the definition page left.
class VSgbNetworkAttributeListDialog : public VSgbUserAttributeListDialog
{
public:
    using VSgbUserAttributeListDialog::VSgbUserAttributeListDialog;
    bool OnSetActive() override;
};

class VSgbNetworkSheet : public VSgbEntitySheet
{
public:
    VSgbNetworkSheet(VSgbViewNetwork& view, const std::string& caption, wxWindow* parent, unsigned firstPage,
        VSgbDoneCommands* doneCommands);
    /// The read-only form: every page disabled, nothing applied.
    VSgbNetworkSheet(VSgbViewNetwork& view, const std::string& caption, bool editable);
    ~VSgbNetworkSheet() override;

    /// A changed vehicle list, then a changed node list become relation rows; then, below 120, the
    /// network assigned with its attributes and comment when one of those pages changed; a change
    /// into CAN FD then makes the frame format (and for J1939 the appearance) definitions, all in the
    /// sheet's one list. The pages lose their modified flags only on a clean result.
    VValidationResultSet ApplyChanges() override;

    const std::string& GetBusType() const { return mBusType; }
    void SetBusType(const std::string& busType) { mBusType = busType; }
    /// The network's "BusType" text as the sheet opened (empty without the definition).
    const std::string& GetStoredBusType() const { return mStoredBusType; }

    VSgbNetworkDialog& DefinitionPage() { return mDefinition; }
    VSgbNetworkAttributeListDialog& AttributesPage() { return mAttributes; }
    VSgbCommentDialog& CommentPage() { return mComment; }
    VSgbObjectListPage& NodesPage() { return *mNodes; }
    /// Only added when the database has its vehicle table.
    VSgbVehicleListDialog& VehiclesPage() { return *mVehicles; }
    bool HasVehiclesPage() const { return mVehiclesShown; }

private:
    void AddPages();

    VSgbViewNetwork* mView;
    VSgbNetworkDialog mDefinition;
    std::unique_ptr<VSgbObjectListPage> mNodes;
    std::unique_ptr<VSgbVehicleListDialog> mVehicles;
    bool mVehiclesShown = false;
    VSgbNetworkAttributeListDialog mAttributes;
    VSgbCommentDialog mComment;
    std::string mBusType;
    std::string mStoredBusType;
};

/// The network's sheet, "Network '<name>'", run modally and applied on OK.
int OpenNetworkSheet(VSgbViewNetwork& view, VSgbDoneCommands* handedIn = nullptr);
/// The read-only showing: nothing is applied.
int ShowNetworkSheet(VSgbViewNetwork& view);

class VSgbNetworkNodeSheet : public VSgbObjectSheet
{
public:
    VSgbNetworkNodeSheet(VSgbViewNetworkNode& view, const std::string& caption, wxWindow* parent, unsigned firstPage);

    /// The row's attribute values: unchanged records nothing; else one undo step of its own.
    VValidationResultSet ApplyChanges() override;
    ~VSgbNetworkNodeSheet() override;
    VSgbUserAttributeListDialog& AttributesPage() { return mAttributes; }
    VSgbNetworkDialog& NetworkPage() { return mNetwork; }
    VSgbNodeDialog& NodePage() { return *mNode; }

private:
    VSgbViewNetworkNode* mView;
    VSgbRelationDefinitionDialog mDefinition;
    VSgbNetworkDialog mNetwork;
    std::unique_ptr<VSgbNodeDialog> mNode;
    VSgbUserAttributeListDialog mAttributes;
};

/// "Network Node '<name>'", modal, applied on OK.
int OpenNetworkNodeSheet(VSgbViewNetworkNode& view);

} // namespace editor
