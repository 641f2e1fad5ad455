// The address rules when the user assigns or removes transmitted messages and received signals, and
// when a node is copied. The questions go to a J1939Dialogs implementation (the module's windows, or
// a test's script); what the dialogs remember between questions is kept here, process-wide.
#pragma once

#include "plugins/j1939/j1939_database.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace editor {
struct ISigbaseNodeTxMessageData;
struct ISigbaseNodeRxMappedSignalData;
struct ISigbaseNodeData;
} // namespace editor

namespace j1939 {

/// Names shown in the dialogs (already quoted) and what a question starts with.
struct AssignQuestion
{
    ISigbaseDatabase* database = nullptr;
    std::string messageName;
    std::string nodeName;
    bool usedElsewhere = false;
    /// Tx: the source address is not the null address (with usedElsewhere choice 1 is not offered).
    bool sourceSet = false;
    int choice = 0;
    std::string newName; ///< proposed name ("???" when none could be made)
    bool onlyWithShift = false; ///< the check box at start
};

struct InsertNodeQuestion
{
    ISigbaseDatabase* database = nullptr;
    std::string nodeName;
    int choice = 0;
    std::string newName;
    std::string addressText; ///< proposed address in the editor's number format
    bool onlyWithShift = false;
};

/// The windows that ask. Each Show function is only called when the dialog is to be seen; it returns
/// true for OK and then leaves the answer in the question (choice, name, address, check box).
class J1939Dialogs
{
public:
    virtual ~J1939Dialogs();
    virtual bool ShiftHeld() = 0;
    virtual bool ShowTxAssign(AssignQuestion& question) = 0;
    virtual bool ShowRxAssign(AssignQuestion& question) = 0;
    virtual bool ShowInsertNode(InsertNodeQuestion& question) = 0;
    /// A removal question of the case (0 or 2); dontShowAgain is the check box on return.
    virtual bool ShowRemoval(bool receiveSide, int removalCase, const std::string& messageName,
        const std::string& nodeName, bool& dontShowAgain)
        = 0;
    /// The note that the message is no longer needed.
    virtual void ShowUnusedMessage(
        bool receiveSide, const std::string& messageName, const std::string& nodeName, bool& dontShowAgain)
        = 0;
};

/// What the dialogs and the Rx repetition remember while the plug-in is loaded.
struct DialogMemory
{
    struct Assign
    {
        int lastChoice = 0;
        bool onlyWithShift = false;
        std::string lastName;
    };
    struct Removal
    {
        bool answeredYes = false;
        bool show = true;
    };
    Assign tx{0, false, {}};
    Assign rx{3, false, {}};
    Assign insertNode{0, false, {}};
    std::array<Removal, 3> txRemoval{};
    std::array<Removal, 3> rxRemoval{};
    bool showUnused = true;
    // Rx repetition: the message of the last assignment that reached the dialog, when it ended, and
    // the answers of choices 2 and 3.
    long rxMessageId = 0;
    std::uint64_t rxFinishedAt = 0;
    long rxGlobalResult = 0;
    long rxMoveResult = 0;
};
DialogMemory& Memory();
/// Everything back as after loading (tests).
void ResetMemory();

/// Milliseconds of a steady clock; tests may install their own (empty: the system's).
using TickSource = std::function<std::uint64_t()>;
void SetTickSource(TickSource source);

/// Checks of a new message name (Tx and Rx choice 0): 0, or the text id of the first failure.
int CheckNewMessageName(ISigbaseDatabase* database, const std::string& name);
/// Checks of the insert-node choice 0: 0, or the text id of the first failure. The address must be
/// a C integer of 16 bits that no node has.
int CheckInsertNode(ISigbaseDatabase* database, const std::string& name, const std::string& addressText);
/// The low 8 bits of the address text read as by ReadNodeAddressText; false when unreadable.
bool ReadNodeAddress(const std::string& text, std::uint8_t& address);
/// The address text as a C integer (decimal, "0x" hexadecimal, leading 0 octal) of 16 bits.
bool ReadNodeAddressText(const std::string& text, std::uint16_t& address);

/// The event handlers; each does nothing outside the ProtocolType mode (protocolType false).
void OnAssignTxMessage(editor::ISigbaseNodeTxMessageData* data, bool protocolType, J1939Dialogs& dialogs);
void OnRemoveTxMessage(editor::ISigbaseNodeTxMessageData* data, bool protocolType, J1939Dialogs& dialogs);
void OnAssignRxSignal(editor::ISigbaseNodeRxMappedSignalData* data, bool protocolType, J1939Dialogs& dialogs);
void OnRemoveRxSignal(editor::ISigbaseNodeRxMappedSignalData* data, bool protocolType, J1939Dialogs& dialogs);
void OnInsertNode(editor::ISigbaseNodeData* data, bool protocolType, J1939Dialogs& dialogs);

} // namespace j1939
