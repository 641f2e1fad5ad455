// The editor's process-wide working state that the data adapters, the plug-in manager and the database
// layer set and the shell's code texts read: the current network protocol, the default message type,
// the Tx-type mapping of a plug-in and whether the sheet extensions are on.
#pragma once

#include "editor/globals/mapping_tx_type.h"

#include "platform/com/unknown.h"

namespace editor {

class VSgbEditorContext
{
public:
    /// The current network protocol code; -1 until a network's protocol is worked out or set.
    int GetCurrentProtocol() const { return mCurrentProtocol; }
    void SetCurrentProtocol(int protocol) { mCurrentProtocol = protocol; }

    /// The default message type of new messages (0, "CAN Standard", at start).
    int GetDefaultMessageType() const { return mDefaultMessageType; }
    void SetDefaultMessageType(int messageType) { mDefaultMessageType = messageType; }

    /// The Tx-type mapping the plug-in manager holds, or null.
    IMappingTxType* GetTxTypeMapping() const { return mTxTypeMapping.get(); }
    /// Keeps its own reference to mapping (null: none) and releases the one held before.
    void SetTxTypeMapping(IMappingTxType* mapping);

    /// Whether the node receive-signal table of the database opened last has a transmitter column.
    bool AreSheetExtensionsOn() const { return mSheetExtensionsOn; }
    void SetSheetExtensionsOn(bool on) { mSheetExtensionsOn = on; }

private:
    int mCurrentProtocol = -1;
    int mDefaultMessageType = 0;
    platform::com::ComPtr<IMappingTxType> mTxTypeMapping;
    bool mSheetExtensionsOn = false;
};

/// The one context of the process; the mapping it holds is released at exit.
VSgbEditorContext& GetEditorContext();

/// The context's current protocol and default message type.
int GetCurrentProtocol();
int GetDefaultMessageType();
void SetDefaultMessageType(int messageType);

} // namespace editor
