// The name exchanges of the definition pages: the symbol or name check of the kind, then (for all
// but signals) no other object of the kind may have the name. Saving reports through the validation
// result on the control; loading a bad stored name only beeps.
#pragma once

#include <cstddef>

#include "editor/data/data_ad_list.h"
#include "mfc/data_exchange.h"

#include <string>

namespace editor {

class VDataAdRoot;
class VSgbDatabase;

/// self is the edited object (its own name is no duplicate); required turns on the length rules.
void DDX_EnvVarName(CDataExchange* pDX, int controlId, std::string& name, VSgbDatabase& database,
    const VDataAdRoot* self, bool required);
void DDX_MessageName(CDataExchange* pDX, int controlId, std::string& name, VSgbDatabase& database,
    const VDataAdRoot* self, bool required);
void DDX_NodeName(CDataExchange* pDX, int controlId, std::string& name, VSgbDatabase& database,
    const VDataAdRoot* self, bool required);
void DDX_SignalName(CDataExchange* pDX, int controlId, std::string& name, bool required);
/// The network name: 199, 187, 192 and (required) the information 23 over 32 characters.
void DDX_NetworkName(CDataExchange* pDX, int controlId, std::string& name, VSgbDatabase& database,
    const VDataAdRoot* self, bool required);
/// The longest attribute definition name the database keeps.
inline constexpr std::size_t kMaxAttrDefNameLength = 32;
/// The attribute definition name: longer than kMaxAttrDefNameLength refused (23 as an error, since
/// the saved file would keep it cut), the lenient identifier check (informations 24, 25, 26), then
/// unique among the definitions.
void DDX_AttrDefName(CDataExchange* pDX, int controlId, std::string& name, VSgbDatabase& database,
    const VDataAdRoot* self);

/// 193 with the name when another object of the list has it.
template <typename List>
int NameUniquenessCode(const List& list, const VDataAdRoot* self, const std::string& name)
{
    return list.IsNameUnique(self, name) ? 0 : 193;
}

} // namespace editor
