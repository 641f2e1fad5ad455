// The multiplexing of an import in the destination's form: signal groups for a ZOD database without
// extended multiplexing, extended-multiplexing rows copied or made from the simple multiplexing
// otherwise. Every change joins the import's undo step.
#pragma once

namespace editor {

class VSgbDatabaseDocument;
class VSgbDoneCommands;
struct VImportMultiplexData;

/// Chooses the conversion by the two databases' kinds; nothing for a ZOD source into a DBC file.
void ConvertImportedMultiplexing(VSgbDatabaseDocument& destination, VSgbDatabaseDocument& source,
    const VImportMultiplexData& data, VSgbDoneCommands& done);

/// One multiplexor group "<signal>_MUX" per multiplexor, one multiplexed group per value below it
/// (named after the first signal of that value), each multiplexed signal a member of its value's group.
void BuildMultiplexSignalGroups(VSgbDatabaseDocument& destination, VSgbDatabaseDocument& source,
    const VImportMultiplexData& data, VSgbDoneCommands& done);
/// The source's rows whose two message signals both came along.
void CopyExtMultiplexRows(VSgbDatabaseDocument& destination, VSgbDatabaseDocument& source,
    const VImportMultiplexData& data, VSgbDoneCommands& done);
/// A row "v-v" per multiplexed signal of a taken multiplexor; the multiplexor loses its flag.
void ConvertMultiplexingToExtRows(VSgbDatabaseDocument& destination, VSgbDatabaseDocument& source,
    const VImportMultiplexData& data, VSgbDoneCommands& done);

} // namespace editor
