/*
 * Edits a maths script and the channels that feed its inputs. Typed text goes through checkScript,
 * which lists messages and, on success, records which inputs the tokens use; applyScript then
 * stores text and tokens under the sensor, and refreshInputs shows one picker per used input.
 * Picking a channel runs applyInputs, which stores the choice. The steps share maxInput_, used_
 * and occurrences_, so checkScript has to run before the input rows are rebuilt. On refresh the
 * same check runs on the stored text, but the script is not written back.
 */
#include "trelliq/channels/channel_editor_page_math.h"

#include <wx/dcclient.h>
#include <wx/gbsizer.h>
#include <wx/sizer.h>

#include "setupvocab/vocabulary.h"
#include "trelliq/channels/channel_picker.h"
#include "trelliq/setup/setup.h"
#include "trelliq/setup/setup_channel.h"
#include "trelliq/setup/setup_checks.h"
#include "trelliq/setup/setup_item_helpers.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "vork/axis/gui/layout_metrics.h"
#include "vork/base/format.h"
#include "vork/grid/standard_item_grid.h"
#include "vork/gui/splitter.h"
#include "vork/gui/window_help.h"
#include "vork/settings/settings.h"
#include "vork/thread/app.h"
#include "vork/widgets/core_utils.h"
#include "vork/widgets/dpi.h"
#include "vork/widgets/text_edit.h"

using namespace vork::gui::wx;
using zdm::CalbrinMath::DisplayScriptTokens;

namespace {

const wchar_t* const kMathMainKey = L"ChannelEditorPageMath/splitter/main";
const wchar_t* const kMathEditorKey = L"ChannelEditorPageMath/splitter/editor";
const wchar_t* const kMathInputsKey = L"ChannelEditorPageMath/splitter/inputs";
// applyInputs sets or removes the channel item's references 1 to 64, one for each place where the
// script uses an input.
constexpr std::uint16_t kOccurrenceKeys = 64;

// A channel without a stored channel of its own is represented by its main channel. The result can
// be null.
SetupChannel* setupChannelOfMath(Channel* c)
{
    if (!c)
        return nullptr;
    if (SetupChannel* own = c->asSetupChannel())
        return own;
    return c->getMainChannel().get();
}

/// The store item a picked channel stands for, or null.
SetupItemPtr inputItemOf(const vork::GuardedPtr<Channel>& picked)
{
    SetupChannel* stored = setupChannelOfMath(picked.get());
    return stored ? stored->item() : nullptr;
}

// Rebuilds script text from tokens. It can throw for a list that makes no valid script, so callers
// catch vork::Exception.
vork::String tokenListText(const DisplayScriptTokens& tokens)
{
    vork::String text;
    if (tokens.empty())
        return text;
    zdm::CalbrinMath::LegacyDisplayScript script;
    script.tokens = tokens;
    script.normalizedText(text);
    return text;
}

} // namespace

// Rebuilds the token list from the sensor's children: an operator value makes an operator or
// argument token, a number makes a number token, and a child with neither is a separator. The
// operator is looked at first, so it wins if a child holds both.
bool readLegacyDisplayTokens(SetupItem& sensor, DisplayScriptTokens& tokens)
{
    tokens.clear();
    const int count = sensor.childCount(TID_GROUP);
    std::int32_t arguments = 0;
    for (int i = 0; i < count; ++i) {
        SetupItemPtr child = sensor.childAt(TID_GROUP, i);
        if (!child)
            continue;
        bool hasCode = false;
        const auto code = child->getValueT<std::int16_t>(VID_OPERATOR, 0, &hasCode);
        bool hasValue = false;
        const double value = child->getValueT<double>(VID_DOUBLE, 0.0, &hasValue);
        // A stored code below 1 marks an argument but not which input it is, so arguments are
        // numbered as they come: children with codes 0, 5, 0 become 0, 5, -1, the first and second
        // input.
        if (hasCode)
            tokens.push_back({ code >= 1 ? std::int32_t(code) : -arguments++, 0.0 });
        else if (hasValue)
            tokens.push_back({ zdm::CalbrinMath::TokenNumber, value });
        else
            tokens.push_back({ zdm::CalbrinMath::TokenSeparator, 0.0 });
    }
    // True means the sensor had children, even if none of them gave a token.
    return count > 0;
}

ChannelEditorPageMath::ChannelEditorPageMath(wxWindow* container, vork::Settings* settings)
    : ChannelEditorPage(container, "ChannelEditorPageMath")
    , settings_(settings)
{
    auto* caption = new LabelDivider(this, vork::translate(L"Maths Function"));
    auto* spare = new Panel(this, 0, "mathsSpare");
    code_ = new TextEdit(this, vork::String());
    // The toolkit may quietly substitute another face for a missing one, so the face name is
    // compared too before the font is used; otherwise a fixed-width font is chosen by family.
    wxFont consolas(wxFontInfo(GetFont().GetPointSize()).FaceName("Consolas"));
    if (consolas.IsOk() && consolas.GetFaceName().CmpNoCase("Consolas") == 0)
        code_->SetFont(consolas);
    else
        code_->SetFont(wxFont(GetFont().GetPointSize(), wxFONTFAMILY_TELETYPE, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
    checkList_ = new StandardItemGrid(this);
    auto* inputsLabel = new LabelDivider(this, vork::translate(L"Inputs"));
    const int gap = static_cast<int>(dpiScale(this, 5));
    inputsSizer_ = new wxGridBagSizer(gap, gap);
    // An unused input below the highest used one leaves its grid row empty; with this size such a
    // row adds no height of its own.
    inputsSizer_->SetEmptyCellSize(wxSize(0, 0));

    const int s = defaultSpacing();
    auto* inputs = new wxBoxSizer(wxVERTICAL);
    inputs->Add(inputsLabel, 0, wxEXPAND | wxBOTTOM, s);
    inputs->Add(inputsSizer_, 0, wxEXPAND | wxBOTTOM, s);
    inputs->AddStretchSpacer();

    // The splitters nest: the check list beside the inputs, the code beside that pair, and all of
    // it beside the spare panel.
    inputsSplitter_ = new SplitterLayout(this);
    inputsSplitter_->setContentsLeast(true);
    inputsSplitter_->setPanes(checkList_, inputs, false);
    inputsSplitter_->setSizes(static_cast<int>(dpiScale(this, 120)), -1);
    editorSplitter_ = new SplitterLayout(this);
    editorSplitter_->setContentsLeast(true);
    editorSplitter_->setPanes(code_, inputsSplitter_, false);
    editorSplitter_->setSizes(static_cast<int>(dpiScale(this, 80)), -1);
    mainSplitter_ = new SplitterLayout(this);
    mainSplitter_->setContentsLeast(true);
    mainSplitter_->setPanes(editorSplitter_, spare);
    wxClientDC dc(this);
    dc.SetFont(GetFont());
    mainSplitter_->setSizes((dc.GetTextExtent(L"9999999999999999999").x + 8) * 3, -1);

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(caption, 0, wxEXPAND | wxBOTTOM, s);
    column->Add(mainSplitter_, 1, wxEXPAND);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(column, 1, wxEXPAND | wxALL, s);
    SetSizer(outer);

    setWindowHelp("ChannelEditorPageMath/code", code_);
    setWindowHelp("ChannelEditorPageMath/errors", checkList_);
    setWindowHelp("ChannelEditorPageMath/inputsLabel", inputsLabel);
    setWindowHelp("ChannelEditorPageMath/box", caption);

    const std::pair<SplitterLayout*, const wchar_t*> layouts[]
        = { { mainSplitter_, kMathMainKey }, { editorSplitter_, kMathEditorKey }, { inputsSplitter_, kMathInputsKey } };
    for (const auto& entry : layouts) {
        // The explicit this is needed because the constructor's parameter hides the method of the
        // same name.
        const vork::String text = this->settings().getValue(entry.second).toString();
        if (!text.empty())
            entry.first->restoreState(text);
    }
    code_->textChanged.connect(this, [this](const vork::String&) { onTextChanged(); });
}

// The splitter states are stored even if writing them out fails. The exception must be caught
// here, since one leaving a destructor ends the program.
ChannelEditorPageMath::~ChannelEditorPageMath()
{
    vork::Settings& store = settings();
    store.setValue(kMathMainKey, vork::Variant(mainSplitter_->saveState()));
    store.setValue(kMathEditorKey, vork::Variant(editorSplitter_->saveState()));
    store.setValue(kMathInputsKey, vork::Variant(inputsSplitter_->saveState()));
    try {
        store.saveDefault();
    } catch (const std::exception&) {
        // kept in memory; the next save writes them
    }
}

vork::Settings& ChannelEditorPageMath::settings() const
{
    return settings_ ? *settings_ : theApp->settings();
}

SetupChannel* ChannelEditorPageMath::storedChannel() const
{
    return setupChannelOfMath(channel());
}

// The type is changed to maths before the base class takes the channel; a null channel is passed
// on without that step.
void ChannelEditorPageMath::setChannel(const vork::GuardedPtr<Channel>& channel)
{
    if (Channel* c = channel.get())
        c->setSensorType(TID_MATHS);
    ChannelEditorPage::setChannel(channel);
}

// A script that fails the check is not stored: the channel keeps its last valid script and the
// input rows stay as they are while the user types on.
void ChannelEditorPageMath::onTextChanged()
{
    DisplayScript script;
    if (checkScript(script))
        applyScript(script);
}

std::vector<vork::String> ChannelEditorPageMath::checkMessages() const
{
    std::vector<vork::String> out;
    vork::StandardItemModel* model = checkList_->itemModel();
    for (int r = 0; model && r < model->rowCount(); ++r)
        if (vork::StandardModelItem* item = model->itemAt(r))
            out.push_back(item->value(vork::RoleDisplay).toString());
    return out;
}

// Compiles the text, lists the messages and fills the script with tokens. Tokens are appended, so
// the caller must pass an empty script. After a failure used_ and occurrences_ still describe the
// last script that passed, and the tokens may be incomplete.
bool ChannelEditorPageMath::checkScript(DisplayScript& script)
{
    const vork::String text = code_->getValue();
    checkList_->clear();
    auto addRow = [this](const vork::String& message) {
        checkList_->addItem(vork::RCPtr<vork::StandardModelItem>(new vork::StandardModelItem(message, 7)));
    };
    zdm::CalbrinMath::DisplayScriptAst tree;
    const zdm::MathParseResult result = zdm::CalbrinMath::compileDisplayScript(text, tree);
    maxInput_ = tree.highestArgument();
    if (!result.ok)
        addRow(result.message);
    for (const zdm::MathParseResult& error : tree.errors())
        addRow(error.message);
    // A parse with error records counts as failed: nothing would be written for it.
    if (!result.ok || !tree.errors().empty())
        return false;
    vork::String normalized;
    try {
        // Both the token writer and the rebuilding of the text can throw; the message is listed
        // like a parse error.
        for (const zdm::CalbrinMath::DisplayScriptNode* root : tree.roots())
            zdm::CalbrinMath::writeDisplayScriptTokens(script.tokens, *root, 0);
        normalized = tokenListText(script.tokens);
    } catch (const vork::Exception& e) {
        addRow(e.message());
        return false;
    }
    // each token is a child of the sensor, and a store item holds at most 0xFFFF of one type
    constexpr std::size_t mostTokens = 0xFFFF;
    // 65535 tokens pass and 65536 are refused. The limit also keeps the 16-bit occurrence counter
    // below from wrapping round.
    if (script.tokens.size() > mostTokens) {
        addRow(vork::FormatArgs(vork::translate(L"The script is too long: %0 tokens, at most %1"))
                   .arg(vork::String::number(static_cast<unsigned long>(script.tokens.size())))
                   .arg(vork::String::number(static_cast<unsigned long>(mostTokens)))
                   .str());
        return false;
    }
    // Replaced only now that nothing below rejects the text by returning false.
    occurrences_.clear();
    used_.clear();
    std::uint16_t occurrence = 0;
    for (const zdm::CalbrinMath::DisplayScriptToken& token : script.tokens) {
        if (token.code > 0)
            continue;
        // Argument codes run 0, -1, -2 for inputs 0, 1, 2. Codes 0, -1, 0 give occurrences 1, 2, 3
        // with inputs 0, 1, 0, and used_ holds 0 and 1. Widening before the negation keeps the
        // smallest 32-bit value from overflowing.
        const auto index = vork::narrow_cast<std::uint8_t>(-std::int64_t(token.code));
        occurrences_[++occurrence] = index;
        used_.insert(index);
    }
    script.text = text;
    // A passing script also gets a row, showing how it was understood.
    addRow(vork::FormatArgs(vork::translate(L"OK: %0")).arg(normalized).str());
    return true;
}

// Stores the text and one child per token in a single undo step, then rebuilds the input rows.
// Without a stored channel only the rows are rebuilt.
void ChannelEditorPageMath::applyScript(const DisplayScript& script)
{
    Updating updating(*this);
    SetupChannel* stored = storedChannel();
    if (stored) {
        Setup& setup = stored->getSetup();
        SetupUndoScope scope(setup, vork::translate(L"Changed Maths Script"));
        SetupItemPtr sensor = stored->unshareSensor();
        // Unsharing can hand back a different item from the one the page holds, so the page takes
        // the channel again. The base version is called because this class's own setChannel would
        // set the sensor type once more.
        if (sensor && sensor != sensorItem())
            ChannelEditorPage::setChannel(vork::GuardedPtr<Channel>(channel()));
        if (sensor) {
            if (sensor->getString(VID_LONG_VARSTR) != code_->getValue())
                sensor->insertUtf16(VID_LONG_VARSTR, code_->getValue());
            const int n = static_cast<int>(script.tokens.size());
            setChildCount(*sensor, TID_GROUP, n);
            for (int i = 0; i < n; ++i) {
                SetupItemPtr child = sensor->childAt(TID_GROUP, i);
                const zdm::CalbrinMath::DisplayScriptToken& token = script.tokens[std::size_t(i)];
                if (!child)
                    continue;
                // Children are reused from the previous script, so the value of the other kind
                // must go. If a child that held an operator became the number 2.5 and kept the
                // operator, readLegacyDisplayTokens would read it as an operator.
                auto drop = [&child](std::uint16_t vid) {
                    if (child->hasValue(vid))
                        child->deleteValue(vid);
                };
                if (token.code == zdm::CalbrinMath::TokenNumber) {
                    child->insertValueIfChangedT<double>(VID_DOUBLE, token.value);
                    drop(VID_OPERATOR);
                } else if (token.code <= 0) {
                    // Every argument is stored as 0, so a child does not say which input it means;
                    // the script text and the references keep that.
                    child->insertValueIfChangedT<std::uint16_t>(VID_OPERATOR, 0);
                    drop(VID_DOUBLE);
                } else if (token.code < 255) {
                    child->insertValueIfChangedT<std::uint16_t>(VID_OPERATOR, static_cast<std::uint16_t>(token.code));
                    drop(VID_DOUBLE);
                } else if (token.code == zdm::CalbrinMath::TokenSeparator) {
                    // A separator is marked by having neither value, just as
                    // readLegacyDisplayTokens expects. This branch is reached only for codes of
                    // 255 and above.
                    drop(VID_OPERATOR);
                    drop(VID_DOUBLE);
                } else {
                    reportSetupCheckError(setup.setupCheckModel(),
                        vork::translate(L"Internal Error: Unexpected OID when applying Maths equation to calbrin"),
                        stored->item());
                }
            }
        }
    }
    // Runs after the undo scope has closed, so a migration of inputs in there opens its own.
    refreshInputs();
}

// Null for an index past the end and also for an unused input, whose row holds no windows.
ChannelPicker* ChannelEditorPageMath::inputPicker(std::size_t index) const
{
    return index < rows_.size() ? rows_[index].second : nullptr;
}

vork::gui::wx::Label* ChannelEditorPageMath::inputLabel(std::size_t index) const
{
    return index < rows_.size() ? rows_[index].first : nullptr;
}

// Detaching frees the grid cell, since a grid bag sizer does not accept two items in one position.
// The entry remains as a pair of nulls, so the rows after it keep their input number as index.
void ChannelEditorPageMath::destroyRow(std::size_t index)
{
    auto& row = rows_[index];
    for (wxWindow* w : std::initializer_list<wxWindow*> { row.first, row.second }) {
        if (!w)
            continue;
        inputsSizer_->Detach(w);
        w->Destroy();
    }
    row = { nullptr, nullptr };
}

// Makes the rows match used_: missing rows are created, unused ones destroyed, and each picker is
// set to its stored channel. Row i always stands for input i. The guard keeps the pickers set here
// from calling applyInputs through their signal. Without a channel item all rows are removed.
void ChannelEditorPageMath::refreshInputs()
{
    Updating updating(*this);
    SetupChannel* stored = storedChannel();
    SetupItemPtr item = stored ? stored->item() : nullptr;
    bool migrate = false;
    bool layoutChanged = false;
    int highestUsed = -1;
    if (item) {
        Setup& setup = stored->getSetup();
        for (std::int64_t i = 0; i <= maxInput_; ++i) {
            vork::GuardedPtr<Channel> found;
            // An input's channel is normally reference 1 of the child with the same index.
            if (item->childCount(TID_CHANNEL) > i) {
                SetupItemPtr child = item->childAt(TID_CHANNEL, static_cast<int>(i));
                if (SetupItemPtr target = child ? child->getReference(1) : nullptr)
                    found = setup.channelForItem(target.get());
            } else {
                // With no such child, the channel is taken from the item's own references, which
                // are keyed by occurrence. If an input occurs more than once, each match replaces
                // the one before, and the find is marked for migration.
                for (const auto& entry : occurrences_) {
                    if (entry.second != i)
                        continue;
                    if (SetupItemPtr target = item->getReference(entry.first)) {
                        found = setup.channelForItem(target.get());
                        migrate = true;
                    }
                }
            }
            const auto index = static_cast<std::uint8_t>(i);
            if (!used_.count(index))
                continue;
            highestUsed = static_cast<int>(i);
            if (rows_.size() <= std::size_t(i))
                rows_.resize(std::size_t(i) + 1, { nullptr, nullptr });
            // Taken after the resize, which can move the elements and would leave an earlier
            // reference dangling.
            auto& row = rows_[std::size_t(i)];
            if (!row.second) {
                row.first = new Label(this, vork::FormatArgs(vork::translate(L"Input $%1")).argInt(static_cast<int>(i) + 1).str());
                row.second = new ChannelPicker(this, 0, wxBORDER_THEME);
                row.second->setModel(vork::RefCountedGuardedPtr<ChannelFilterModel>(&setup.channelFilterModel(0x400)));
                row.second->channelChanged.connect(this, [this](const vork::GuardedPtr<Channel>&) {
                    if (!isUpdating())
                        applyInputs();
                });
                inputsSizer_->Add(row.first, wxGBPosition(static_cast<int>(i), 0), wxDefaultSpan, wxALIGN_CENTER_VERTICAL);
                inputsSizer_->Add(row.second, wxGBPosition(static_cast<int>(i), 1), wxDefaultSpan, wxALIGN_CENTER_VERTICAL | wxEXPAND);
                layoutChanged = true;
            }
            Channel* c = found.get();
            row.second->setChannel(c ? c->getUnifiedChannel() : vork::GuardedPtr<Channel>());
        }
    }
    // With four rows and inputs 0 and 2 in use, highestUsed is 2 and three rows are kept: row 3 is
    // destroyed and dropped, while row 1 is emptied by the later loop. With no input in use it is
    // 0 and all rows go.
    const std::size_t keep = std::size_t(highestUsed + 1);
    for (std::size_t i = keep; i < rows_.size(); ++i) {
        if (rows_[i].first || rows_[i].second)
            layoutChanged = true;
        destroyRow(i);
    }
    if (rows_.size() > keep)
        rows_.resize(keep);
    // Rows below the highest used one whose input the text no longer uses.
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (!used_.count(static_cast<std::uint8_t>(i)) && (rows_[i].first || rows_[i].second)) {
            destroyRow(i);
            layoutChanged = true;
        }
    }
    // The page is laid out again only when a row was added or removed.
    if (layoutChanged)
        Layout();
    // Writes channels found through occurrence references into the per-input children. It waits
    // until all rows are filled, because applyInputs stores what the pickers show. With the
    // children in place, the next refresh no longer takes this path.
    if (migrate && item) {
        SetupUndoScope scope(stored->getSetup(), SetupUndoScope::Immediate);
        applyInputs();
    }
}

// Stores the picked channels twice: as reference 1 of one child per input, and as one reference on
// the item per occurrence in the script. The guard makes refresh return at once while these
// changes are under way.
void ChannelEditorPageMath::applyInputs()
{
    Updating updating(*this);
    SetupChannel* stored = storedChannel();
    SetupItemPtr item = stored ? stored->item() : nullptr;
    if (!item)
        return;
    SetupUndoScope scope(stored->getSetup(), vork::translate(L"Changed Maths Channel Input"));
    const int n = static_cast<int>(rows_.size());
    // The number of children only grows here. Children beyond the current rows are left untouched,
    // so their channels are still there if the script uses those inputs again.
    if (item->childCount(TID_CHANNEL) < n)
        setChildCount(*item, TID_CHANNEL, n);
    for (int i = 0; i < n; ++i) {
        SetupItemPtr child = item->childAt(TID_CHANNEL, i);
        if (!child)
            continue;
        ChannelPicker* picker = rows_[std::size_t(i)].second;
        SetupItemPtr input = picker ? inputItemOf(picker->channel()) : nullptr;
        // An empty row and a picker without a channel are treated alike: the child loses its
        // reference.
        if (!input) {
            if (child->hasReference(1))
                child->removeReference(1);
        } else if (child->getReference(1) != input) {
            child->createReference(1, VID_NAME, input.get());
        }
    }
    // Depends on the children written above. With occurrences 1, 2, 3 using inputs 0, 1, 0, and
    // channels A and B picked, references 1, 2, 3 point to A, B, A. Keys 4 to 64 are cleared, so
    // none is left over from a longer script.
    for (std::uint16_t k = 1; k <= kOccurrenceKeys; ++k) {
        SetupItemPtr target;
        const auto at = occurrences_.find(k);
        if (at != occurrences_.end() && at->second < n) {
            if (SetupItemPtr child = item->childAt(TID_CHANNEL, at->second))
                target = child->getReference(1);
        }
        if (target) {
            // An unchanged reference is not written again.
            if (item->getReference(k) != target)
                item->createReference(k, VID_NAME, target.get());
        } else if (item->hasReference(k)) {
            item->removeReference(k);
        }
    }
}

// Stored text comes first; the token children are read only when it is empty. Nothing is written
// here, so a script rebuilt from tokens is stored only once it goes through applyScript.
vork::String ChannelEditorPageMath::loadScriptText()
{
    SetupItem* sensor = sensorItem().get();
    if (!sensor)
        return vork::String();
    const vork::String text = sensor->getString(VID_LONG_VARSTR);
    if (!text.empty())
        return text;
    DisplayScriptTokens tokens;
    if (!readLegacyDisplayTokens(*sensor, tokens))
        return vork::String();
    zdm::CalbrinMath::LegacyDisplayScript script;
    script.tokens = tokens;
    vork::String asStored;
    script.legacyText(asStored);
    vork::String normalized;
    try {
        normalized = tokenListText(tokens);
    } catch (const vork::Exception&) {
        // A damaged list shows as its tokens, for the user to mend.
        return asStored;
    }
    SetupChannel* stored = storedChannel();
    // The user is told when the rebuilt script reads differently from the stored tokens, since the
    // meaning may need checking.
    if (normalized != asStored && stored)
        reportSetupCheckInfo(stored->getSetup().setupCheckModel(),
            vork::FormatArgs(vork::translate(L"Interpreted legacy Maths script \"%0\" as \"%1\"")).arg(asStored).arg(normalized).str(),
            stored->item());
    return normalized;
}

// Returns at once while the page itself is making changes, so writing the script or its inputs
// does not reload the editor in the middle of the work.
void ChannelEditorPageMath::refresh()
{
    if (isUpdating())
        return;
    {
        Updating updating(*this);
        const vork::String text = sensorItem() ? loadScriptText() : vork::String();
        // An equal text is not set again, which leaves the editor undisturbed.
        if (text != code_->getValue())
            code_->setValue(text);
    }
    Updating updating(*this);
    DisplayScript script;
    // The result is ignored on purpose of display: the messages are listed either way and the
    // tokens are discarded. What the following call needs is the record of used inputs.
    checkScript(script);
    refreshInputs();
}
