#include "editor/globals/editor_context.h"

namespace editor {

void VSgbEditorContext::SetTxTypeMapping(IMappingTxType* mapping)
{
    mTxTypeMapping = platform::com::ComPtr<IMappingTxType>(mapping);
}

VSgbEditorContext& GetEditorContext()
{
    static VSgbEditorContext context;
    return context;
}

int GetCurrentProtocol()
{
    return GetEditorContext().GetCurrentProtocol();
}

int GetDefaultMessageType()
{
    return GetEditorContext().GetDefaultMessageType();
}

void SetDefaultMessageType(int messageType)
{
    GetEditorContext().SetDefaultMessageType(messageType);
}

} // namespace editor
