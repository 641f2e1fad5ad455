// The statements that rebuild the key constraints of a Jet database, in the order they are sent.
#pragma once

#include <array>
#include <cstddef>

namespace editor {

inline constexpr std::size_t kJetConstraintStatementCount = 75;

/// Foreign keys dropped (1 to 18), primary keys dropped (19 to 37), primary keys added (38 to 57) and
/// foreign keys added again (58 to 75).
const std::array<const char*, kJetConstraintStatementCount>& JetConstraintStatements();

} // namespace editor
