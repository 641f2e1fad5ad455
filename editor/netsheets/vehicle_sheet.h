// The sheet of a vehicle (its name, attributes and comment), the read-only showing a vehicle list
// opens, the two relation sheets of a vehicle's networks and control units, and the list page of
// the vehicles an object belongs to.
#pragma once

#include "editor/netsheets/network_sheet.h"

#include <memory>
#include <string>
#include <vector>

namespace editor {

class VSgbControlUnitDialog;
class VSgbListCtrlEx;
class VSgbViewVehicle;
class VSgbViewVehicleControlUnit;
class VSgbViewVehicleNetwork;
class VVehicleAd;

/// The vehicle name exchange: at most 255 characters, CheckObjectName as a symbol (199, 187, 192, the
/// information 23 over 32 characters), then no other vehicle of the database may have it (193).
void DDX_VehicleName(CDataExchange* pDX, int controlId, std::string& name, VSgbDatabase& database,
    const VDataAdRoot* self);

class VSgbVehicleDialog : public VSgbPropertyPage
{
public:
    enum : int { kTemplateId = 170, kName = 1003 };
    /// Editable when the vehicle may change as a whole.
    explicit VSgbVehicleDialog(VSgbViewVehicle& view);
    VSgbVehicleDialog(VSgbViewVehicle& view, bool editable);
    /// The read-only page of a relation's vehicle end.
    VSgbVehicleDialog(VVehicleAd& vehicle, VSgbDatabaseDocument& document, unsigned captionId);
    ~VSgbVehicleDialog() override;

    /// The name into the copy; a refused name is an internal error.
    void WriteToAdapter(VVehicleAd& vehicle) const;
    bool IsEditable() const { return mEditable; }

protected:
    void CreateControls() override;
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX, bool full) override;

private:
    std::string mName;
    std::unique_ptr<VSgbViewVehicle> mOwnView;
    VSgbViewVehicle* mView;
    bool mEditable;
};

class VSgbVehicleSheet : public VSgbEntitySheet
{
public:
    VSgbVehicleSheet(VSgbViewVehicle& view, const std::string& caption, wxWindow* parent, unsigned firstPage,
        VSgbDoneCommands* doneCommands);
    /// The read-only form: nothing can change, nothing is applied.
    VSgbVehicleSheet(VSgbViewVehicle& view, const std::string& caption, bool editable);

    /// Unchanged and no handed-in list waiting: success, nothing recorded. Else one assignment into
    /// the sheet's list; the pages lose their flags below 120.
    VValidationResultSet ApplyChanges() override;
    VSgbVehicleDialog& DefinitionPage() { return mDefinition; }
    VSgbUserAttributeListDialog& AttributesPage() { return mAttributes; }
    VSgbCommentDialog& CommentPage() { return mComment; }

private:
    VSgbViewVehicle* mView;
    VSgbVehicleDialog mDefinition;
    VSgbUserAttributeListDialog mAttributes;
    VSgbCommentDialog mComment;
};

/// "Vehicle '<name>'", modal, applied on OK.
int OpenVehicleSheet(VSgbViewVehicle& view, VSgbDoneCommands* handedIn = nullptr);
/// The same caption, every page read-only, nothing applied.
int ShowVehicleSheet(VSgbViewVehicle& view);

/// The relation sheet of a vehicle's network: the relation's attribute values only.
class VSgbVehicleNetworkSheet : public VSgbObjectSheet
{
public:
    VSgbVehicleNetworkSheet(VSgbViewVehicleNetwork& view, const std::string& caption, wxWindow* parent, unsigned firstPage);
    VValidationResultSet ApplyChanges() override;
    VSgbVehicleDialog& VehiclePage() { return mVehicle; }
    VSgbNetworkDialog& NetworkPage() { return mNetwork; }
    VSgbUserAttributeListDialog& AttributesPage() { return mAttributes; }

private:
    VSgbViewVehicleNetwork* mView;
    VSgbRelationDefinitionDialog mDefinition;
    VSgbVehicleDialog mVehicle;
    VSgbNetworkDialog mNetwork;
    VSgbUserAttributeListDialog mAttributes;
};

/// The relation sheet of a vehicle's control unit: the relation's attribute values only.
class VSgbVehicleControlUnitSheet : public VSgbObjectSheet
{
public:
    VSgbVehicleControlUnitSheet(
        VSgbViewVehicleControlUnit& view, const std::string& caption, wxWindow* parent, unsigned firstPage);
    ~VSgbVehicleControlUnitSheet() override;
    VValidationResultSet ApplyChanges() override;
    VSgbVehicleDialog& VehiclePage() { return mVehicle; }
    VSgbControlUnitDialog& ControlUnitPage() { return *mControlUnit; }
    VSgbUserAttributeListDialog& AttributesPage() { return mAttributes; }

private:
    VSgbViewVehicleControlUnit* mView;
    VSgbRelationDefinitionDialog mDefinition;
    VSgbVehicleDialog mVehicle;
    std::unique_ptr<VSgbControlUnitDialog> mControlUnit;
    VSgbUserAttributeListDialog mAttributes;
};

int OpenVehicleNetworkSheet(VSgbViewVehicleNetwork& view);
int OpenVehicleControlUnitSheet(VSgbViewVehicleControlUnit& view);

/// "Vehicles": the vehicles an object belongs to; Add... offers the database's other vehicles in the
/// object chooser, Remove takes rows out, View... and a double click show a vehicle read-only. The owner reads GetVehicles after the page's saving exchange.
class VSgbVehicleListDialog : public VSgbPropertyPage
{
public:
    enum : int { kTemplateId = 1170, kList = 1167, kAdd = 1169, kRemove = 1171, kView = 1377 };
    VSgbVehicleListDialog(VSgbDatabaseDocument& document, std::vector<VVehicleAd*> vehicles, bool editable);

    const std::vector<VVehicleAd*>& GetVehicles() const { return mVehicles; }
    VSgbListCtrlEx* List() const { return mList; }
    void UpdateButtons();
    void OnAdd();
    void OnRemove();
    /// The first selected row's vehicle, read-only; nothing without a selection.
    void OnView();

protected:
    void CreateControls() override;
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX, bool full) override;
    void OnDestroy() override;

private:
    VSgbDatabaseDocument* mDocument;
    std::vector<VVehicleAd*> mVehicles;
    bool mEditable;
    VSgbListCtrlEx* mList = nullptr;
};

} // namespace editor
