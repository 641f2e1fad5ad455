// The message attribute definitions a network needs once it becomes a CAN FD network: the frame
// format enumeration "VFrameFormat" (16 values) and, for J1939 networks, "J1939PgAppearanceOnBus".
// Every change goes into the caller's list of done commands.
#pragma once

#include "editor/validate/validation_result.h"

#include <string>
#include <vector>

namespace editor {

class VAttrDefAd;
class VSgbDatabaseDocument;
class VSgbDoneCommands;

/// "StandardCAN", "ExtendedCAN", "reserved", "J1939PG" (J1939) or "reserved", ten "reserved",
/// "StandardCAN_FD", "ExtendedCAN_FD".
std::vector<std::string> WantedFrameFormatValues(bool j1939);

/// With a definition: 53 (naming it) when its values at 0, 1, 3 (J1939 only), 14 and 15 differ from
/// the wanted ones; nothing when it has 16 values or more; else it is extended to 16 values keeping
/// its own. Without one: a new message enumeration "VFrameFormat", and (not J1939) every message's
/// own frame format written into its value, so no message changes its format.
VValidationResultSet EnsureFrameFormatAttrDef(
    VSgbDatabaseDocument& document, VAttrDefAd* definition, VSgbDoneCommands& done, bool j1939);
/// A message enumeration "J1939PgAppearanceOnBus" ("Default", "CAN_Extended", "CANFD_Extended",
/// default "Default") unless one exists.
VValidationResultSet EnsureJ1939AppearanceAttrDef(VSgbDatabaseDocument& document, VSgbDoneCommands& done);

/// After a network's assignment: only when oldProtocol is not 10 and newProtocol is, the frame
/// format definition (and for J1939 the appearance definition); success otherwise.
VValidationResultSet EnsureCanFdDefinitions(
    VSgbDatabaseDocument& document, int oldProtocol, int newProtocol, bool j1939, VSgbDoneCommands& done);

} // namespace editor
