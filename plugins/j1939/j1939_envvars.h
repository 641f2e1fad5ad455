// Environment variables for the signals nodes send and receive: the names the template attribute
// gives, whether they exist, and their creation.
#pragma once

#include "plugins/j1939/j1939_database.h"

#include <string>
#include <vector>

namespace j1939 {

struct EnvVarCandidate
{
    std::string signal;
    std::string variable;
    bool exists = false;
    int direction = 0; ///< 0 transmitted, 1 received
};

/// The defaults of "GenSigEVName", "GenEnvVarPrefix", "GenEnvVarEndingDsp" and "GenEnvVarEndingSnd";
/// a definition not found leaves its field as it was.
struct EnvVarNaming
{
    std::string nameTemplate;
    std::string prefix;
    std::string receiveEnding;
    std::string transmitEnding;
};

/// Every occurrence of "@Nodename", "@Msgname" and "@Signame" replaced.
std::string ApplyEnvVarTemplate(
    const std::string& pattern, const std::string& node, const std::string& message, const std::string& signal);

/// Reads the naming defaults; creates "GenSigEVName" (reporting text 6004 when that fails) when the
/// database has none. False when the definition was missing.
bool ReadEnvVarNaming(ISigbaseDatabase* database, EnvVarNaming& naming);

/// The candidates of a node: its transmitted messages' signals, then its received signals.
void CollectEnvVarCandidates(
    ISigbaseDatabase* database, ISigbaseNode* node, const EnvVarNaming& naming, std::vector<EnvVarCandidate>& out);

/// Creates the variables of the candidates that do not exist, as one undo step (text 6005 per failure).
void CreateEnvVars(ISigbaseDatabase* database, const std::vector<EnvVarCandidate>& candidates);

} // namespace j1939
