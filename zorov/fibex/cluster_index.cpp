// The cluster index, the reference resolver and the readers of codings and compu methods.
#include "zorov/fibex/internal/cluster_index.h"

#include "zorov/fibex/internal/document.h"

using namespace Fibex;

namespace {
VFibexClusterIndex::TestFill gTestFill = nullptr;
} // namespace

VFibexClusterIndex::VFibexClusterIndex(XmlNode* root, IFibexVersion& version)
    : mRoot(root)
    , mVersion(version)
{
}

bool VFibexClusterIndex::Fill(XmlNode* cluster)
{
    if (gTestFill)
        gTestFill(*this, cluster);
    return false;
}

void VFibexClusterIndex::SetTestFill(TestFill fill)
{
    gTestFill = fill;
}

XmlNode* FindElement(const VFibexElementMap& map, const std::string& id)
{
    auto found = map.find(id);
    return found == map.end() ? nullptr : found->second;
}

// ---- references ----

XmlNode* VFibexReferenceResolver::FindChannel(std::int32_t channel) const
{
    if (!mDocument || !mDocument->ClusterIndex())
        return nullptr;
    const auto& channels = mDocument->ClusterIndex()->channelsByNumber;
    auto found = channels.find(channel);
    return found == channels.end() ? nullptr : found->second;
}

XmlNode* VFibexReferenceResolver::ResolveIdRef(
    XmlNode* node, const std::string& path, const VFibexElementMap& map) const
{
    std::string id;
    if (!node || !SelectText(node, path + "/@ID-REF", id))
        return nullptr;
    return FindElement(map, id);
}

// ---- codings and compu methods ----

namespace {

bool readNumber(XmlNode* node, const std::string& xpath, double& value)
{
    std::string text;
    return SelectText(node, xpath, text) && ParseNumber(text, value);
}

// signed unless the text holds the marker; float kind by the two float texts.
void typeFromText(const std::string& text, const char* unsignedMarker, const char* const (&singles)[2],
    const char* const (&doubles)[2], std::uint32_t& floatKind, bool& isSigned)
{
    isSigned = text.find(unsignedMarker) == std::string::npos;
    floatKind = 0;
    for (const char* name : singles) {
        if (name && text == name)
            floatKind = 1;
    }
    for (const char* name : doubles) {
        if (name && text == name)
            floatKind = 2;
    }
}

XmlNode* compuMethodOf(XmlNode* coding, const char* category)
{
    std::string condition = std::string("ho:COMPU-METHOD/ho:CATEGORY[text() = '") + category + "']/..";
    if (XmlNode* found = SelectNode(coding, ".//" + condition))
        return found;
    return SelectNode(coding, "./" + condition);
}

// The last constraint of the group whose validity is missing or VALID.
XmlNode* lastValidConstraint(XmlNode* compuMethod, const char* group)
{
    XmlNode* valid = nullptr;
    for (XmlNode* constraint : SelectNodes(compuMethod, std::string("./ho:") + group + "/ho:SCALE-CONSTR")) {
        std::string validity;
        if (!SelectText(constraint, "./@VALIDITY", validity) || validity == "VALID")
            valid = constraint;
    }
    return valid;
}

XmlNode* firstNotValidConstraint(XmlNode* compuMethod, const char* group)
{
    for (XmlNode* constraint : SelectNodes(compuMethod, std::string("./ho:") + group + "/ho:SCALE-CONSTR")) {
        std::string validity;
        if (SelectText(constraint, "./@VALIDITY", validity) && validity == "NOT-VALID")
            return constraint;
    }
    return nullptr;
}

bool readLimits(XmlNode* constraint, double& lower, double& upper)
{
    double low = 0.0;
    double high = 0.0;
    if (!readNumber(constraint, "./ho:LOWER-LIMIT/text()", low)
        || !readNumber(constraint, "./ho:UPPER-LIMIT/text()", high))
        return false;
    lower = low;
    upper = high;
    return true;
}

} // namespace

std::uint32_t VFibexClusterIndex::GetCodedBitLength(XmlNode* coding) const
{
    std::uint32_t length = 0;
    if (SelectUnsigned(coding, "./ho:CODED-TYPE/ho:BIT-LENGTH/text()", length))
        return length;
    if (SelectUnsigned(coding, "./ho:CODED-TYPE/ho:MIN-LENGTH/text()", length))
        return length;
    return 0;
}

bool VFibexClusterIndex::GetBaseDataType(XmlNode* coding, std::uint32_t& floatKind, bool& isSigned) const
{
    floatKind = 0;
    isSigned = false;
    std::string text;
    static const char* const baseSingles[2] = { "A_FLOAT32", nullptr };
    static const char* const baseDoubles[2] = { "A_FLOAT64", nullptr };
    if (SelectText(coding, "./ho:PHYSICAL-TYPE/@ho:BASE-DATA-TYPE", text)
        || SelectText(coding, "./ho:CODED-TYPE/@ho:BASE-DATA-TYPE", text)) {
        typeFromText(text, "A_U", baseSingles, baseDoubles, floatKind, isSigned);
        return true;
    }
    static const char* const encodingSingles[2] = { "FLOAT", "IEEE-FLOATING-TYPE" };
    static const char* const encodingDoubles[2] = { "DOUBLE", "DSP-FRACTIONAL" };
    if (SelectText(coding, "./ho:CODED-TYPE/@ENCODING", text)) {
        typeFromText(text, "UN", encodingSingles, encodingDoubles, floatKind, isSigned);
        return true;
    }
    return false;
}

XmlNode* VFibexClusterIndex::FindCompuMethod(XmlNode* coding, std::int32_t& category) const
{
    if (!coding)
        return nullptr;
    if (XmlNode* linear = compuMethodOf(coding, "LINEAR")) {
        category = 1;
        return linear;
    }
    if (XmlNode* identical = compuMethodOf(coding, "IDENTICAL")) {
        category = 0;
        return identical;
    }
    return nullptr;
}

bool VFibexClusterIndex::GetUnitName(XmlNode* compuMethod, std::string& text) const
{
    text.clear();
    std::string id;
    if (!SelectText(compuMethod, "./ho:UNIT-REF/@ID-REF", id))
        return false;
    XmlNode* unit = FindElement(units, id);
    if (!unit)
        return false;
    return SelectText(unit, "./ho:DISPLAY-NAME", text) || SelectText(unit, "./ho:SHORT-NAME", text);
}

void VFibexClusterIndex::GetLinearCoefficients(XmlNode* compuMethod, double& offset, double& factor) const
{
    offset = 0.0;
    factor = 1.0;
    XmlNode* coefficients = SelectNode(compuMethod, "(.//ho:COMPU-RATIONAL-COEFFS)[1]");
    if (!coefficients)
        return;
    readNumber(coefficients, "./ho:COMPU-NUMERATOR/ho:V[1]/text()", offset);
    readNumber(coefficients, "./ho:COMPU-NUMERATOR/ho:V[2]/text()", factor);
}

bool VFibexClusterIndex::GetPhysicalLimits(XmlNode* compuMethod, double& minimum, double& maximum) const
{
    double offset = 0.0;
    double factor = 1.0;
    GetLinearCoefficients(compuMethod, offset, factor);
    if (XmlNode* physical = lastValidConstraint(compuMethod, "PHYS-CONSTRS"))
        return readLimits(physical, minimum, maximum);
    if (XmlNode* internal = lastValidConstraint(compuMethod, "INTERNAL-CONSTRS")) {
        double lower = 0.0;
        double upper = 0.0;
        if (!readLimits(internal, lower, upper))
            return false;
        minimum = lower * factor + offset;
        maximum = upper * factor + offset;
        return true;
    }
    return false;
}

bool VFibexClusterIndex::FindNotValidConstraint(
    XmlNode* compuMethod, double& lower, double& upper, bool& physical) const
{
    XmlNode* constraint = firstNotValidConstraint(compuMethod, "PHYS-CONSTRS");
    physical = constraint != nullptr;
    if (!constraint)
        constraint = firstNotValidConstraint(compuMethod, "INTERNAL-CONSTRS");
    if (!constraint)
        return false;
    readNumber(constraint, "./ho:LOWER-LIMIT/text()", lower);
    readNumber(constraint, "./ho:UPPER-LIMIT/text()", upper);
    return true;
}

bool VFibexClusterIndex::GetNotValidRange(XmlNode* compuMethod, std::int32_t category, double& offset,
    double& factor, double& lower, double& upper) const
{
    bool physical = false;
    if (category == 1) {
        bool found = FindNotValidConstraint(compuMethod, lower, upper, physical);
        GetLinearCoefficients(compuMethod, offset, factor);
        if (found && !physical) {
            lower = lower * factor + offset;
            upper = upper * factor + offset;
        }
        return true;
    }
    if (category == 0)
        return FindNotValidConstraint(compuMethod, lower, upper, physical);
    return false;
}

bool VFibexClusterIndex::FindTextTable(
    XmlNode* coding, std::vector<XmlNode*>& scales, XmlNode** compuMethod) const
{
    if (!coding)
        return false;
    XmlNode* method = compuMethodOf(coding, "TEXTTABLE");
    if (!method)
        return false;
    scales = SelectNodes(method, "./ho:COMPU-INTERNAL-TO-PHYS/ho:COMPU-SCALES/ho:COMPU-SCALE");
    if (compuMethod)
        *compuMethod = method;
    return true;
}
