// Names of cache files made from a path: the GOST R 34.11-94 digest of the path's UTF-16 code units
// (two little-endian bytes each) as text, a "-" and the path's file name.
#pragma once

#include "vork/base/string.h"

namespace vork {

/// The digest text of the path (eight words in upper-case hexadecimal without leading zeros,
/// separated by blanks).
String pathDigestText(const String& path);
/// pathDigestText, "-" and the file name (the text after the last "/" or "\").
String pathCacheName(const String& path);

} // namespace vork
