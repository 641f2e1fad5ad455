// The index of the selected cluster: the maps in which the element readers look up and walk
// channels, ECUs, frames, PDUs, signals and codings, the reference resolver over them, and the coding
// readers that work on the indexed codings and units.
#pragma once

#include "zorov/fibex/internal/xml.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Fibex {
class IFibexVersion;
}

/// Elements by the text of their ID attribute.
using VFibexElementMap = std::map<std::string, Fibex::XmlNode*>;
/// Identifier texts listed under an identifier.
using VFibexIdListMap = std::map<std::string, std::vector<std::string>>;
/// Elements listed under an identifier.
using VFibexNodeListMap = std::map<std::string, std::vector<Fibex::XmlNode*>>;

/// Index of the selected cluster's elements, in which the element readers walk and search. The
/// maps that are walked hold what the cluster's channels carry: their frame and PDU triggerings,
/// the frames, sub-frames and PDUs triggered, the signals and signal groups in those, and the ECUs
/// connected to the channels with their ports. The maps that are only searched by identifier
/// (elements, codings, units) hold the whole document's. Per-channel maps are indexed 0 for
/// channel A and 1 for channel B.
class VFibexClusterIndex
{
public:
    VFibexClusterIndex(Fibex::XmlNode* root, Fibex::IFibexVersion& version);
    /// Fills the maps from the cluster node, the same way for every FIBEX version. False, with
    /// every map empty, without a cluster or for a cluster of another protocol than FlexRay.
    bool Fill(Fibex::XmlNode* cluster);

    Fibex::XmlNode* Root() const { return mRoot; }
    Fibex::IFibexVersion& Version() const { return mVersion; }

    /// Every element by its ID.
    VFibexElementMap elementsById;
    /// Channel elements by channel number (1 A, 2 B).
    std::map<std::int32_t, Fibex::XmlNode*> channelsByNumber;
    VFibexElementMap channels;
    VFibexElementMap ecus;
    VFibexElementMap frames;
    VFibexElementMap frameTriggerings;
    VFibexElementMap subFrames;
    VFibexElementMap pdus;
    VFibexElementMap signals;
    VFibexElementMap signalGroups;
    VFibexElementMap codings;
    VFibexElementMap units;
    /// For a port ID the element two levels below its ECU (the port's connector).
    VFibexElementMap ports;
    /// For a frame ID the IDs of the triggerings of that frame.
    VFibexIdListMap frameTriggeringIds;
    /// For a frame triggering ID the IDs of the ports that transmit (receive) it, per channel.
    VFibexIdListMap triggeringSenders[2];
    VFibexIdListMap triggeringReceivers[2];
    /// For a PDU ID its PDU triggering elements, per channel.
    VFibexNodeListMap pduTriggerings[2];
    /// For a PDU ID the IDs of the ports that transmit (receive) it, per channel.
    VFibexIdListMap pduSenders[2];
    VFibexIdListMap pduReceivers[2];
    /// For a frame or PDU ID the IDs of the signal groups the document lists for it.
    VFibexIdListMap carrierSignalGroups;

    // Codings and compu methods. Outputs are left as they were when a read finds nothing.

    /// BIT-LENGTH, else MIN-LENGTH of the coded type, else 0.
    std::uint32_t GetCodedBitLength(Fibex::XmlNode* coding) const;
    /// floatKind 0 integer, 1 single, 2 double; both start at 0. False when no type is given.
    bool GetBaseDataType(Fibex::XmlNode* coding, std::uint32_t& floatKind, bool& isSigned) const;
    /// The LINEAR (category 1), else the IDENTICAL (category 0) compu method, or null.
    Fibex::XmlNode* FindCompuMethod(Fibex::XmlNode* coding, std::int32_t& category) const;
    /// DISPLAY-NAME, else SHORT-NAME of the referenced unit; false when neither was taken.
    bool GetUnitName(Fibex::XmlNode* compuMethod, std::string& text) const;
    /// Offset 0 and factor 1 unless the first rational coefficients give numbers.
    void GetLinearCoefficients(Fibex::XmlNode* compuMethod, double& offset, double& factor) const;
    bool GetPhysicalLimits(Fibex::XmlNode* compuMethod, double& minimum, double& maximum) const;
    bool FindNotValidConstraint(
        Fibex::XmlNode* compuMethod, double& lower, double& upper, bool& physical) const;
    bool GetNotValidRange(Fibex::XmlNode* compuMethod, std::int32_t category, double& offset, double& factor,
        double& lower, double& upper) const;
    /// The compu scales of the TEXTTABLE compu method and that method; false without one.
    bool FindTextTable(Fibex::XmlNode* coding, std::vector<Fibex::XmlNode*>& scales,
        Fibex::XmlNode** compuMethod = nullptr) const;

private:
    Fibex::XmlNode* mRoot;
    Fibex::IFibexVersion& mVersion;
};

class VFibexDocument;

/// Follows ID-REF references inside the selected cluster and finds its channels.
class VFibexReferenceResolver
{
public:
    void Bind(VFibexDocument* document) { mDocument = document; }
    /// The channel element of the cluster for 1 (A) or 2 (B), or null.
    Fibex::XmlNode* FindChannel(std::int32_t channel) const;
    /// The element of map named by the ID-REF of the first node path selects below node, or null.
    Fibex::XmlNode* ResolveIdRef(
        Fibex::XmlNode* node, const std::string& path, const VFibexElementMap& map) const;

private:
    VFibexDocument* mDocument = nullptr;
};

/// The element of map under id, or null.
Fibex::XmlNode* FindElement(const VFibexElementMap& map, const std::string& id);
