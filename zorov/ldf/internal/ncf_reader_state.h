// The state of one NCF read and the actions of the NCF grammar: building the parse tree, the
// version rules, the name registry, error reports and the hand-over at the end of the input.
#pragma once

#include "zorov/ldf/internal/ncf_registry.h"
#include "zorov/ldf/internal/ncf_scanner.h"
#include "zorov/ldf/internal/ncf_tree.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class INCFParserInterface;

namespace zorov_ldf::ncf {

using IntList = VNCFList<std::int64_t>;
using TextList = VNCFList<std::string>;
using SignalList = VNCFList<std::unique_ptr<VNCFsignal>>;
using FrameList = VNCFList<std::unique_ptr<VNCFframe>>;
using ValueList = VNCFList<std::unique_ptr<VNCFencodings>>;
using EncodingList = VNCFList<std::shared_ptr<VNCFencoding>>;

/// The pieces of a signal between its name and its end.
class VNCFsignalProperties : public VNCF
{
public:
    bool byteArray = false;
    int initValue = 0;
    std::vector<int> initValues;
    int size = 0;
    int offset = 0;
    std::shared_ptr<VNCFencoding> encoding;
};

/// The items of a frame between its name and its end.
class VNCFframeItems : public VNCF
{
public:
    std::optional<int> messageID;
    int length = 0;
    std::optional<int> minPeriod;
    std::optional<int> maxPeriod;
    std::optional<std::string> etfName;
    std::optional<int> etfID;
    std::unique_ptr<std::vector<std::unique_ptr<VNCFsignal>>> signals;
};

/// A frame's event-triggered item.
class VNCFetfReference : public VNCF
{
public:
    std::optional<std::string> name;
    std::optional<int> id;
};

struct NcfReader
{
    INCFParserInterface* target = nullptr;
    NcfScanner scanner;
    std::unique_ptr<VNCFfile> root;
    V_Consistency_Manager registry;
    bool errorFlag = false;
    /// The parse ends: an action has reported.
    bool failed = false;
    bool wrapped = false;
    std::string languageText;
    std::string protocolText;
    V_NCF_Frame_Identifier* currentFrame = nullptr;
    std::vector<VNCFsignal*> nodeSignals;
    std::string lastReport;

    NcfReader();
    VNCFfile& file();
    void discardTree();
    /// Reports an error to the interface and resets the read (tree, registry, signal list, mode).
    void report(const std::string& message, int code, int line);

    // ---- parser hooks
    int scan(VNCF** value);
    void syntaxError(std::span<const std::string_view> expected);
    void stackOverflow();

    // ---- actions; a null result or failed set means the parse stops
    void languageVersion(VNCF* value, bool real);
    VNCF* nodeName(VNCF* identifier);
    void nodeEnd(VNCF* name, VNCF* node);
    void protocolVersion(VNCF* value, bool real);
    VNCF* general(VNCF* supplier, VNCF* function, VNCF* variant, VNCF* bitrate, VNCF* wakeUp, VNCF* voltage,
        VNCF* temperature, VNCF* conformance, VNCF* tolerance, VNCF* wakeupTime, VNCF* poweronTime);
    VNCF* wakeUpSignal(VNCF* string, int yesNo);
    bool j2602Item();
    VNCF* frameName(VNCF* identifier);
    void frameDirection(bool published);
    void messageID(VNCF* number);
    bool missingMessageID();
    VNCF* etfReference(VNCF* value, bool byName);
    void signalsKeyword();
    VNCF* signalName(VNCF* identifier);
    VNCF* signalEnd(VNCF* name, VNCF* properties);
    VNCF* inlineEncoding(VNCF* name, VNCF* values);
    VNCF* encodingReference(VNCF* name);
    bool encodingSection();
    VNCF* encodingName(VNCF* identifier);
    VNCF* encodingDefinition(VNCF* name, VNCF* values);
    bool checkReferences();
    VNCF* declaredSignal(VNCF* identifier);
    VNCF* freeText(VNCF* words);

    // ---- value helpers
    VNCF* bitrateValue(VNCF* number, bool kbps, bool real);
    VNCF* number(VNCF* token, bool real);
    VNCF* nadList(VNCF* list);
    VNCF* nadRange(VNCF* first, VNCF* last);
};

/// The reader of the process.
NcfReader& reader();

int runNcfParser(NcfReader& ctx);

/// Low 32 bits of a token's number.
inline int low32(std::int64_t value)
{
    return static_cast<int>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
}

} // namespace zorov_ldf::ncf
