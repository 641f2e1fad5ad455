// Store item trees in their XML form: elements name type ids and "v:" elements and attributes name
// values (the setup vocabulary without its "TID_" and "VID_" prefixes), "v:data" holds a Base64 data
// block. Used for sensors copied and pasted as text and for sensor libraries in XML form.
#pragma once

#include <iosfwd>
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

/// The item's tree as XML (UTF-8, with declaration, indented by 2): the root element is the item's
/// type name ("calbrin" for type 0), every value but the data block an attribute, the data block a
/// "v:data" element with one CDATA section (empty for an empty block), children as elements in the
/// store's order. Doubles are written in the shortest form that reads back to the same double; a
/// value whose size does not fit its type is written as 0. Reading the text back into an empty item
/// of the same type gives the same tree.
void writeStoreItemXml(StoreItem* item, std::ostream& output);
/// The same as a text.
vork::String storeItemToXml(StoreItem* item);
