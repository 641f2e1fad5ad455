#include "plugins/j1939/j1939_envvars.h"

#include "plugins/j1939/j1939_texts.h"

#include "platform/com/bstr.h"
#include "platform/com/variant.h"

#include <cctype>

namespace j1939 {

namespace {

std::string envVarNameOf(ISigbaseDataRoot* object)
{
    com::BSTR name = nullptr;
    if (!object || com::FAILED(object->get_Name(&name)))
        return {};
    std::string text = com::AnsiFromUtf16(com::bstrView(name));
    com::SysFreeString(name);
    return text;
}

bool equalsIgnoringCase(const std::string& a, const char* b)
{
    const std::string other(b);
    if (a.size() != other.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(other[i])))
            return false;
    return true;
}

template <class I, class Visit> void forEachEnvItem(ISigbaseCollection* collection, Visit visit)
{
    com::LONG count = 0;
    if (!collection || com::FAILED(collection->get_Count(&count)))
        return;
    for (com::LONG index = 1; index <= count; ++index) {
        com::Variant item;
        if (com::FAILED(collection->get_Item(index, item.get())))
            continue;
        com::IUnknown* unknown = item.get()->vt == com::VT_UNKNOWN ? item.get()->punkVal
            : item.get()->vt == com::VT_DISPATCH                    ? item.get()->pdispVal
                                                                    : nullptr;
        ComPtr<I> typed;
        if (unknown && com::SUCCEEDED(unknown->QueryInterface(I::iid, typed.putVoid())) && typed)
            visit(typed.get());
    }
}

void addCandidate(ISigbaseDatabase* database, ISigbaseNode* node, ISigbaseMessageSignal* placement, int direction,
    const EnvVarNaming& naming, std::vector<EnvVarCandidate>& out)
{
    ComPtr<editor::ISigbaseSignal> signal;
    com::LONG id = 0;
    if (com::FAILED(placement->get_Signal(signal.put())) || !signal || com::FAILED(signal->get_Id(&id)))
        return;
    ComPtr<ISigbaseMessage> message;
    if (com::FAILED(placement->get_Message(message.put())) || !message)
        return;
    EnvVarCandidate candidate;
    candidate.signal = envVarNameOf(signal.get());
    candidate.direction = direction;
    if (const ComPtr<ISigbaseAttribute> attribute = AttributeOf(signal.get(), "GenSigEVName")) {
        com::BSTR text = nullptr;
        if (com::SUCCEEDED(attribute->get_ValueText(&text))) {
            candidate.variable = com::AnsiFromUtf16(com::bstrView(text));
            com::SysFreeString(text);
        }
        com::LONG isDefault = 1;
        if (com::FAILED(attribute->get_IsDefault(&isDefault)))
            isDefault = 1;
        if (isDefault && !candidate.variable.empty())
            candidate.variable = naming.prefix
                + ApplyEnvVarTemplate(candidate.variable, envVarNameOf(node), envVarNameOf(message.get()), candidate.signal)
                + (direction == 1 ? naming.receiveEnding : naming.transmitEnding);
    }
    candidate.exists = FindEnvVarByName(database, candidate.variable);
    out.push_back(std::move(candidate));
}

} // namespace

std::string ApplyEnvVarTemplate(
    const std::string& pattern, const std::string& node, const std::string& message, const std::string& signal)
{
    std::string result;
    for (std::size_t i = 0; i < pattern.size();) {
        bool replaced = false;
        for (const auto& [placeholder, value] : {std::pair<const char*, const std::string*>{"@Nodename", &node},
                 {"@Msgname", &message}, {"@Signame", &signal}}) {
            const std::string key(placeholder);
            if (pattern.compare(i, key.size(), key) == 0) {
                result += *value;
                i += key.size();
                replaced = true;
                break;
            }
        }
        if (!replaced)
            result += pattern[i++];
    }
    return result;
}

bool ReadEnvVarNaming(ISigbaseDatabase* database, EnvVarNaming& naming)
{
    naming.nameTemplate.clear();
    bool hasTemplate = false;
    ComPtr<ISigbaseCollection> definitions;
    if (database && com::SUCCEEDED(database->get_AttrDefs(definitions.put())))
        forEachEnvItem<editor::ISigbaseAttrDef>(definitions.get(), [&](editor::ISigbaseAttrDef* definition) {
            const std::string name = envVarNameOf(definition);
            std::string* field = equalsIgnoringCase(name, "GenSigEVName") ? &naming.nameTemplate
                : equalsIgnoringCase(name, "GenEnvVarPrefix")             ? &naming.prefix
                : equalsIgnoringCase(name, "GenEnvVarEndingDsp")          ? &naming.receiveEnding
                : equalsIgnoringCase(name, "GenEnvVarEndingSnd")          ? &naming.transmitEnding
                                                                          : nullptr;
            if (!field)
                return;
            hasTemplate = hasTemplate || field == &naming.nameTemplate;
            com::BSTR text = nullptr;
            if (com::SUCCEEDED(definition->get_DefaultText(&text))) {
                *field = com::AnsiFromUtf16(com::bstrView(text));
                com::SysFreeString(text);
            }
        });
    if (!hasTemplate && !CreateAttrDef(database, "GenSigEVName", 10, 2, {}, "@Nodename_@Msgname_@Signame"))
        Report(FormatText(6004, {"GenSigEVName"}));
    return hasTemplate;
}

void CollectEnvVarCandidates(
    ISigbaseDatabase* database, ISigbaseNode* node, const EnvVarNaming& naming, std::vector<EnvVarCandidate>& out)
{
    if (!node)
        return;
    ComPtr<ISigbaseCollection> sent;
    if (com::SUCCEEDED(node->get_TxMessages(sent.put())))
        forEachEnvItem<ISigbaseNodeTxMessage>(sent.get(), [&](ISigbaseNodeTxMessage* relation) {
            ComPtr<ISigbaseMessage> message;
            ComPtr<ISigbaseCollection> placements;
            if (com::FAILED(relation->get_Message(message.put())) || !message
                || com::FAILED(message->get_MessageSignals(placements.put())))
                return;
            forEachEnvItem<ISigbaseMessageSignal>(placements.get(), [&](ISigbaseMessageSignal* placement) {
                addCandidate(database, node, placement, 0, naming, out);
            });
        });
    ComPtr<ISigbaseCollection> received;
    if (com::SUCCEEDED(node->get_MappedRxSignals(received.put())))
        forEachEnvItem<ISigbaseNodeRxMappedSignal>(received.get(), [&](ISigbaseNodeRxMappedSignal* relation) {
            ComPtr<ISigbaseMessageSignal> placement;
            if (com::SUCCEEDED(relation->get_MessageSignal(placement.put())) && placement)
                addCandidate(database, node, placement.get(), 1, naming, out);
        });
}

void CreateEnvVars(ISigbaseDatabase* database, const std::vector<EnvVarCandidate>& candidates)
{
    if (!database)
        return;
    ComPtr<editor::ISigbaseCommandSequence> sequence;
    if (com::FAILED(database->QueryInterface(editor::ISigbaseCommandSequence::iid, sequence.putVoid())))
        sequence.reset();
    if (sequence)
        sequence->BeginSequence();
    for (const EnvVarCandidate& candidate : candidates) {
        if (candidate.exists)
            continue;
        ComPtr<editor::ISigbaseEnvVar> variable;
        com::LONG created = 0;
        if (com::SUCCEEDED(database->CreateEnvVar(variable.put(), &created)) && created == 1 && variable) {
            com::LONG accepted = 0;
            const com::Bstr name = com::Bstr::attach(com::BstrFromAnsi(candidate.variable));
            variable->SetName(name.get(), &accepted);
            variable->SetVarType(1, &accepted);
        } else {
            Report(FormatText(6005, {candidate.variable}));
        }
    }
    if (sequence)
        sequence->EndSequence();
    database->UpdateAllViews();
}

} // namespace j1939
