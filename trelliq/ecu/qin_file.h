// Description files of the installed ECUs and the loader that serves Qins from them.
//
// A description file is one binary archive (vork::Archive, little-endian):
//   header       64 bytes: "VORK INI File V<major>.<minor>" padded with blanks; the version gives
//                the archive's format number (V2.00 0, V3.n n + 1, V4.00 34)
//   identity     UTF-8 JSON object text (EcuIdentity::toJsonText)
//   name         String
//   byte order   u32 (1 little-endian, 2 big-endian)
//   regions      u32 count, then per region its name (String) and the u32 fields start, size,
//                element size, page, checksum address, checksum width, checksum page, write mode,
//                checksum type and byte order
//   channels     u32 count, then per channel Parameter::serialize
// Other item lists are not kept in the file.
#pragma once

#include <iosfwd>

#include "trelliq/ecu/qin.h"

namespace vorkcom {

/// The archive format number of a header text, -1 when it names no known version.
int qinFormatOfHeader(const std::string& header);

/// Reads a description; throws vork::Exception (or the archive's exception) on a bad file.
vork::RefCountedGuardedPtr<Qin> readQin(std::istream& input);
vork::RefCountedGuardedPtr<Qin> readQinFile(const vork::String& path);
/// Writes a description in the newest version.
void writeQin(std::ostream& output, Qin& qin);

/// Where the description of an installed identity lies: the listed file when it exists, else the
/// file of that name in the program's own QIN folder; empty when neither exists.
vork::String installedQinPath(const EcuIdentity& identity);

/// Makes the installed description files the Qin loader's source. A file that cannot be read
/// gives no Qin, and the reason goes to the log.
void installQinFileLoader();

} // namespace vorkcom
