// The sheet of a signal placed in a message: the placement and multiplexing, the mapped signal's
// definition, the row's attribute values, the signal's value descriptions and the comment. Every
// apply goes into the one undo step of the opening; a byte-order change on the signal's page moves the
// shown start bit so that the signal keeps its bits.
#pragma once

#include "editor/sheets/attribute_page.h"
#include "editor/sheets/comment_page.h"
#include "editor/sheets/initial_value_links.h"
#include "editor/sheets/object_sheet.h"
#include "editor/sheets/value_description_page.h"
#include "editor/sigsheet/message_signal_page.h"
#include "editor/sigsheet/signal_definition_page.h"

#include <memory>
#include <string>

namespace editor {

class VSgbViewMessageSignal;
class VSgbViewSignal;
class VValueTableAd;

class VSgbMessageSignalSheet : public VSgbEntitySheet, public IValidationObserver, public VSgbByteOrderListener
{
public:
    VSgbMessageSignalSheet(VSgbViewMessageSignal& view, const std::string& caption, wxWindow* parent,
        unsigned firstPage, VSgbDoneCommands* doneCommands);
    ~VSgbMessageSignalSheet() noexcept override;

    VValidationResultSet ApplyChanges() override;
    VValidationResultSet ValidateObject() override;
    void OnSignalByteOrderChanged(const std::string& byteOrderText) override;

    VSgbMessageSignalDialog& PlacementPage() { return *mPlacement; }
    VSgbSignalDialog& SignalPage() { return *mSignal; }
    VSgbUserAttributeListDialog& AttributesPage() { return *mAttributes; }

private:
    std::unique_ptr<VSgbViewMessageSignal> mView;
    std::unique_ptr<VSgbViewSignal> mSignalView;
    VValueTableAd* mValueTable = nullptr;
    int mSignalByteOrder = 0;
    std::unique_ptr<VSgbMessageSignalDialog> mPlacement;
    std::unique_ptr<VSgbSignalDialog> mSignal;
    std::unique_ptr<VSgbValueDescriptionDialog> mDescriptions;
    std::unique_ptr<VSgbUserAttributeListDialog> mAttributes;
    std::unique_ptr<VSgbCommentDialog> mComment;
};

/// "<message>::<signal>" sheet, run modally and applied on OK.
int OpenMessageSignalSheet(VSgbViewMessageSignal& view, VSgbDoneCommands* handedIn = nullptr);

} // namespace editor
