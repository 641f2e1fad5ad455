/*
 * Moves a name between an edit control and a string and checks it on the way. The order is fixed:
 * the text exchange comes first, so that on saving the later steps judge what the control holds,
 * then the rules of the kind, then the search for a duplicate in the database list of that kind.
 * Every step gets the same exchange object and control id, which ties a failure to the control the
 * name came from.
 */
#include "editor/sheets/name_checks.h"

#include "editor/adapters/env_var_ad.h"
#include "editor/adapters/message_ad.h"
#include "editor/adapters/network_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/database.h"
#include "editor/exchange/dialog_exchange.h"
#include "editor/shell/output.h"
#include "editor/validate/validation_result.h"

#include "platform/ui/ui.h"

namespace editor {

namespace {

// The uniqueness step: 193 naming the duplicate, judged while saving, a beep while loading.
template <typename List>
void checkUnique(CDataExchange* pDX, int controlId, const List& list, const VDataAdRoot* self, const std::string& name)
{
    if (NameUniquenessCode(list, self, name) == 0)
        return;
    // Returning here lets the exchange go on, so a stored duplicate still appears in its box and
    // can be renamed there.
    if (!pDX->m_bSaveAndValidate) {
        Beep();
        return;
    }
    VValidationResult duplicate(193);
    // The name has to be added before the set is built from this result, or the report would lack
    // it.
    duplicate.AddParam(name);
    VValidationResultSet::CheckInDDX(*pDX, controlId, VValidationResultSet(duplicate));
}

} // namespace

void DDX_EnvVarName(CDataExchange* pDX, int controlId, std::string& name, VSgbDatabase& database,
    const VDataAdRoot* self, bool required)
{
    DDX_EditText(pDX, controlId, name);
    DDV_EnvVarName(pDX, controlId, name, required);
    checkUnique(pDX, controlId, database.GetEnvVarList(), self, name);
}

void DDX_MessageName(CDataExchange* pDX, int controlId, std::string& name, VSgbDatabase& database,
    const VDataAdRoot* self, bool required)
{
    DDX_EditText(pDX, controlId, name);
    DDV_MessageName(pDX, controlId, name, required);
    checkUnique(pDX, controlId, database.GetMessageList(), self, name);
}

void DDX_NodeName(CDataExchange* pDX, int controlId, std::string& name, VSgbDatabase& database,
    const VDataAdRoot* self, bool required)
{
    DDX_EditText(pDX, controlId, name);
    DDV_NodeName(pDX, controlId, name, required);
    checkUnique(pDX, controlId, database.GetNodeList(), self, name);
}

void DDX_SignalName(CDataExchange* pDX, int controlId, std::string& name, bool required)
{
    // No database is passed in, so two signals of one name are not told apart here.
    DDX_EditText(pDX, controlId, name);
    DDV_SignalName(pDX, controlId, name, required);
}

void DDX_NetworkName(CDataExchange* pDX, int controlId, std::string& name, VSgbDatabase& database,
    const VDataAdRoot* self, bool required)
{
    DDX_EditText(pDX, controlId, name);
    DDV_ObjectName(pDX, controlId, name, required);
    checkUnique(pDX, controlId, database.GetNetworkList(), self, name);
}

void DDX_AttrDefName(CDataExchange* pDX, int controlId, std::string& name, VSgbDatabase& database,
    const VDataAdRoot* self)
{
    DDX_EditText(pDX, controlId, name);
    // A definition's name is kept in at most 32 characters: a longer one would be saved cut, so it
    // is refused (the box has OK only and the sheet stays open on the name).
    if (pDX->m_bSaveAndValidate && name.size() > kMaxAttrDefNameLength) {
        // As in MFC, Fail leaves by an exception, so the control must be noted before it, and the
        // two checks below are not reached. A name of size 32 passes, one of 33 stops here.
        pDX->PrepareEditCtrl(controlId);
        platform::ui::messageBox(VValidationResult(23).GetExplanation(true, true), {},
            platform::ui::MB_OK | platform::ui::MB_ICONERROR);
        pDX->Fail();
    }
    DDV_Identifier(pDX, controlId, name, true, true);
    checkUnique(pDX, controlId, database.GetAttrDefList(), self, name);
}

} // namespace editor
