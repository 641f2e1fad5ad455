// The update feed document: an "update" element holding name, version, installer, sha256 and the
// "whats_new" markup.
#pragma once

#include "vork/update/update_item.h"

namespace vork {

/// Fills name, version, installer, sha256 and whats_new (the markup inside the element, without its
/// own tags, with plain XML escapes) from the feed; children that are missing leave their fields unchanged,
/// and a document whose element is not "update" fills nothing. Malformed XML throws vork::DomXmlException
/// "Parse failed at line: %1, column: %2".
void parseUpdateFeed(const String& text, AppUpdateItem& item);

} // namespace vork
