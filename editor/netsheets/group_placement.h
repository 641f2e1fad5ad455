// The writes of the signal group placement sheets, without a window: a group placed in a message
// (the relation and the group assigned, the multiplexor flag moved from the old to the new
// multiplexor signal) and a group placed in a group (the relation and the child assigned, every
// member signal given the row's multiplex value), each into the caller's list.
#pragma once

#include "editor/validate/validation_result.h"

#include <string>

namespace editor {

class VMessageSignalGroupAd;
class VSgbDatabase;
class VSgbDatabaseDocument;
class VSgbDoneCommands;
class VSignalGroupAd;
class VSignalGroupSignalGroupAd;

/// The relation first, then the group; when the multiplexor changes the old one loses its flag and
/// then the new one gets it. A refused assignment ends with its result; else success (code 0).
VValidationResultSet ApplyMessageGroupPlacement(VSgbDatabaseDocument& document, VMessageSignalGroupAd& stored,
    const VMessageSignalGroupAd& relationCopy, const VSignalGroupAd& groupCopy, VSgbDoneCommands& done);

/// The relation, then the child group, then each member message signal of the child with the
/// relation copy's value. A refused assignment ends with its result; else success (code 0).
VValidationResultSet ApplyGroupGroupPlacement(VSgbDatabaseDocument& document, VSignalGroupSignalGroupAd& stored,
    const VSignalGroupSignalGroupAd& relationCopy, const VSignalGroupAd& childCopy, VSgbDoneCommands& done);

/// The first other child of the parent (a different name) that has the value, or "" for none; the
/// sheet then warns with 33789 and stores the value all the same.
std::string SiblingUsingMultiplexValue(const VSgbDatabase& database, const VSignalGroupSignalGroupAd& relation,
    int value, const std::string& childName);

} // namespace editor
