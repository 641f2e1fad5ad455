// The rules of the Settings pages that do not need a window: the bit-index question after a change of
// the start-position formats, the hint of a name length, the language codes and the template list of
// the new-database dialog.
#pragma once

#include <string>
#include <vector>

namespace editor {

/// The question to ask after a start-position format changed: 33663 (propose the inverted layout),
/// 33664 (propose the normal one) or 0 (none).
unsigned BitIndexQuestion(int motorolaFormat, int intelFormat, bool inverted);

/// Motorola formats in the order the list shows them, and the text of each format value.
const std::vector<int>& MotorolaFormatOrder();
std::string MotorolaFormatName(int format);
std::string IntelFormatName(int format);

/// A stored language code as the page shows it: 49 and 81 stay, anything else is English (1).
int NormalisedCountry(int country);

/// The hint of a name-length setting.
struct VLengthHint
{
    std::string text;
    unsigned long colour = 0; ///< 0xRRGGBB
    int icon = 0;
};
enum class NameKind { EnvVar, ValueDescription, Signal, Message, Node };
VLengthHint LengthHint(NameKind kind, int length);

/// Template files of one extension ("dbc" or "zod") in the folder, by name; none when it is missing.
std::vector<std::string> CollectTemplates(const std::string& folder, const std::string& extension);
/// Folder and file joined with "/".
std::string TemplatePath(const std::string& folder, const std::string& file);

} // namespace editor
