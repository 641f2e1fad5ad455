// Store item trees read from their XML form: elements name type ids and "v:" elements and
// attributes name values (the setup vocabulary without its "TID_" and "VID_" prefixes), "v:data"
// holds a Base64 data block. Used for sensors pasted as text and for sensor libraries in XML form.
#pragma once

#include <string>

#include "calbrin/calbrin.h"
#include "vork/base/string.h"

/// The element name of a type id: its vocabulary name without "TID_" (other names whole), or "_" and
/// the decimal id when it has none.
vork::String typeElementName(std::uint16_t tid);
/// The attribute name of a value id: its name without "VID_", or "_" and the decimal id.
vork::String valueAttributeName(std::uint16_t vid);

/// Applies an XML text (UTF-8 bytes) to the item: a top-level "calbrin" element to the item itself,
/// any other top-level element to a new child. Throws vork::DomXmlException "Parse failed at line:
/// %1, column: %2", and vork::Exception "Unrecognised type ID: <name>", "Unrecognised value ID:
/// <name>", "Type conversion error", "Invalid data node", "Invalid data node (not CDATA)", "Failed to
/// insert item.". Reading stops at the first error; what was applied before stays.
void readStoreItemXml(StoreItem* item, const std::string& bytes);
/// The same for a text.
void storeItemFromXml(StoreItem* item, const vork::String& text);
