// Resolving a com code to the items of a description whose data it touches, with a byte pack per
// item that says which of the item's bytes the code covers, and the short texts of byte packs.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "trelliq/ecu/com_code.h"
#include "vork/base/string.h"

namespace vorkcom {

class EcuObject;
class MetaObject;
class Qin;

/// Low byte: bit k set when byte k of the item (by significance) is covered; high byte: the item's
/// element size.
using BytePack = std::uint16_t;

struct ComCodeResolution
{
    EcuComCode code;
    std::vector<std::pair<MetaObject*, BytePack>> entries;
};

class EcuComCodeResolver
{
public:
    EcuComCodeResolver(const EcuComCode& code, Qin& qin);

    /// Finds the items the code touches, the channel located exactly there first.
    void resolve();
    /// The covered bytes of an item at a location, in the Qin's byte order; throws vork::Exception
    /// "EcuComCodeResolver::makeBytePack: Unsupported Endian Mode" for any order but 1 and 2.
    BytePack makeBytePack(const EcuDataRef& location) const;
    /// Brings the channel located exactly at the code to the front of the candidates.
    void moveExactChannelFirst();
    /// One result per candidate with its byte pack.
    void appendCandidates();

    EcuComCode comCodeToResolve;
    Qin& qin;
    std::vector<std::pair<MetaObject*, BytePack>> results;
    std::vector<EcuObject*> candidates;
};

ComCodeResolution resolveComCode(const EcuComCode& code, Qin& qin);
/// Moves the first entry of the item to the front; nothing for null or an item not listed.
void moveToFront(ComCodeResolution& resolution, const MetaObject* item);

std::uint32_t coveredByteCount(BytePack pack);
bool isComplete(BytePack pack);
std::uint32_t lowestCoveredByte(BytePack pack);
bool isContiguous(BytePack pack);
/// "LSB", "MSB", "B2", "B0-B1" or "B{0,2}".
vork::String bytePackText(BytePack pack);

} // namespace vorkcom
