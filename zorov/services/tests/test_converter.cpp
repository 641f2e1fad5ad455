// A converter library for the tests: a small line format of nodes, messages and signals.
//   node NAME
//   message ID NAME DLC
//   signal NAME START LENGTH I|M +|- FACTOR OFFSET   (belongs to the message above)
#include "zorov/core/heap.h"
#include "zorov/core/record_functions.h"

#include "platform/files/atomic_save.h"

#include <cstdio>
#include <fstream>
#include <locale>
#include <sstream>
#include <string>

namespace {

const void* gLastNode = nullptr;

template <class T> void append(T**& tail, T* record)
{
    *tail = record;
    tail = &record->next;
}

bool readFile(const char* path, msgblk** messages, symblk** nodes)
{
    std::ifstream in(path);
    if (!in)
        return false;
    symblk** nodeTail = nodes;
    msgblk** messageTail = messages;
    msgblk* message = nullptr;
    sigblk** signalTail = nullptr;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        fields.imbue(std::locale::classic());
        std::string kind;
        fields >> kind;
        if (kind.empty())
            continue;
        std::string name;
        if (kind == "node") {
            fields >> name;
            symblk* node = sig_db_create_symbol();
            node->name = sig_db_strdup(name.c_str());
            gLastNode = node;
            append(nodeTail, node);
        } else if (kind == "message") {
            std::uint32_t id = 0;
            unsigned dlc = 0;
            fields >> id >> name >> dlc;
            message = sig_db_create_msgblk();
            message->id = id;
            message->name = sig_db_strdup(name.c_str());
            message->dlc = static_cast<std::uint16_t>(dlc);
            message->signal_count = 0;
            signalTail = &message->signals;
            append(messageTail, message);
        } else if (kind == "signal" && message) {
            unsigned start = 0;
            unsigned length = 0;
            char order = 'I';
            char sign = '+';
            double factor = 1;
            double offset = 0;
            fields >> name >> start >> length >> order >> sign >> factor >> offset;
            if (!fields)
                return false;
            sigblk* signal = sig_db_create_sigblk();
            signal->name = sig_db_strdup(name.c_str());
            signal->start_bit = static_cast<std::uint16_t>(start);
            signal->length = static_cast<std::uint16_t>(length);
            signal->flags = (order == 'M' ? kSigFlagMotorola : 0) | (sign == '-' ? kSigFlagSigned : 0);
            signal->factor = factor;
            signal->offset = offset;
            signal->message = message;
            append(signalTail, signal);
            ++message->signal_count;
        } else {
            return false;
        }
    }
    return true;
}

std::string formatNumber(double value)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << value;
    return out.str();
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) unsigned char ImportLines(
    const char* path, msgblk** messages, symblk** nodes, env_var_blk**, attr_def**, attr**)
{
    return readFile(path, messages, nodes) ? 1 : 0;
}

__attribute__((visibility("default"))) unsigned char ExportLines(
    const char* path, msgblk* messages, symblk* nodes, env_var_blk*, attr_def*, attr*)
{
    std::string text;
    for (const symblk* node = nodes; node; node = node->next)
        text += std::string("node ") + node->name + "\n";
    for (const msgblk* message = messages; message; message = message->next) {
        text += "message " + std::to_string(message->id) + " " + message->name + " "
            + std::to_string(message->dlc) + "\n";
        for (const sigblk* signal = message->signals; signal; signal = signal->next) {
            text += std::string("signal ") + signal->name + " " + std::to_string(signal->start_bit) + " "
                + std::to_string(signal->length) + " " + (signal->flags & kSigFlagMotorola ? "M" : "I") + " "
                + (signal->flags & kSigFlagSigned ? "-" : "+") + " " + formatNumber(signal->factor) + " "
                + formatNumber(signal->offset) + "\n";
        }
    }
    return platform::files::trySaveFileAtomically(path, text) ? 0 : 1;
}

/// Builds one node and then reports failure.
__attribute__((visibility("default"))) unsigned char ImportFails(
    const char*, msgblk**, symblk** nodes, env_var_blk**, attr_def**, attr**)
{
    symblk* node = sig_db_create_symbol();
    node->name = sig_db_strdup("Partial");
    *nodes = node;
    return 0;
}

__attribute__((visibility("default"))) unsigned char ExportFails(
    const char*, msgblk*, symblk*, env_var_blk*, attr_def*, attr*)
{
    return 0;
}

/// The first node record the last import built (its address only; it may be freed).
__attribute__((visibility("default"))) const void* LastImportedNode()
{
    return gLastNode;
}
}
