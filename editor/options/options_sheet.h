// The editor's "Settings" sheet: the Display, Edit, Consistency check, Defaults, Long names and
// Version pages over the application's settings record, the sheet that applies them all at once, the
// "More Info" viewer, and the opener the program and the check view call.
#pragma once

#include "editor/gui/property_sheets.h"
#include "mfc/windows.h"

#include "editor/settings/editor_settings.h"

#include <array>
#include <functional>
#include <string>

class wxCheckBox;
class wxChoice;
class wxRadioButton;
class wxSpinButton;
class wxTextCtrl;
class wxButton;

class wxWindow;

namespace editor {

class VColorStatic;
class VBmpForEvInfo;

/// What the pages need to know of the open documents.
struct VOptionsContext
{
    bool documentOpen = false; ///< a database document is open
    bool firstIsDbc = false; ///< the first document's database is a DBC file
    bool firstHasExtMultiplexing = true; ///< ... and has extended multiplexing enabled
    int maxEnvVarNameLen = 128;
    int maxSignalNameLen = 128;
    int maxMsgNameLen = 128;
    int maxNodeNameLen = 128;
    bool withVersionPage = true;
};

/// The pages' common part: values copied from the record, written back on Apply, and the modified
/// mark set exactly while they differ from the record.
class VOptionsPage : public CPropertyPage
{
public:
    VOptionsPage(unsigned templateId, const std::string& caption, VSgbEditorSettings& record);

    /// Record into the page's values.
    virtual void ReadSettings(const VSgbEditorSettings& record) = 0;
    /// The page's values into a record.
    virtual void WriteSettings(VSgbEditorSettings& record) const = 0;
    /// Whether the page's values differ from the record's.
    bool DiffersFromRecord() const;

    bool OnKillActive() override;
    bool OnApply() override;

protected:
    /// Values into the controls and back; SaveControls returns false after a refused entry.
    virtual void LoadControls() = 0;
    virtual bool SaveControls() = 0;
    bool OnInitDialog() override;
    /// After a change of a control: the values are read back and the modified mark follows them.
    void ControlChanged();
    bool IsLoading() const { return mLoading; }

    VSgbEditorSettings* mRecord;

private:
    bool mLoading = false;
};

class VSgbDisplayOptionsDialog : public VOptionsPage
{
public:
    enum : int {
        kDecimal = 1022, kHex = 1023, kIntAttr = 1261, kHexAttr = 1263, kSortName = 1373, kSortStart = 1375,
        kCapName = 1003, kCapId = 1030, kCapNameId = 1031, kCapIdName = 1046, kMotorola = 1267, kIntel = 1268,
        kInverted = 1258, kCompareName = 1494, kCompareId = 1495, kEnglish = 1508, kGerman = 1509,
        kJapanese = 1510, kLayoutIni = 1511, kLayoutRegistry = 1512
    };
    VSgbDisplayOptionsDialog(VSgbEditorSettings& record, const VOptionsContext& context);
    void ReadSettings(const VSgbEditorSettings& record) override;
    void WriteSettings(VSgbEditorSettings& record) const override;

    /// Chooses a start-position format as the user does (the change handling runs).
    void ChooseMotorola(int format);
    void ChooseIntel(int format);
    int Language() const { return mCountry; }

protected:
    void CreateControls() override;
    void LoadControls() override;
    bool SaveControls() override;

private:
    void FormatChanged(bool motorola);
    void ProposeBitIndex();

    VOptionsContext mContext;
    int mNumberFormat = 2, mCaptionFormat = 3, mSignalSorting = 0, mCountry = 1, mMotorola = 0, mIntel = 0;
    int mCompare = 1;
    bool mLayoutSeparately = false, mIntAttr = true, mHexAttr = true, mInverted = false;
    int mLastMotorola = 0, mLastIntel = 0;
};

class VSgbEtcOptionsDialog : public VOptionsPage
{
public:
    enum : int {
        kMinMax = 1280, kDlc = 1287, kSmall = 1296, kLarge = 1295, kByteOrderMix = 1298, kConfirmDelete = 1360,
        kCopyMoveMessage = 1447, kCopy = 1449, kMove = 1450, kExtMuxDbc = 1492, kExtMuxZod = 34510,
        kIgnoreNetworkNames = 34639
    };
    VSgbEtcOptionsDialog(VSgbEditorSettings& record, const VOptionsContext& context);
    void ReadSettings(const VSgbEditorSettings& record) override;
    void WriteSettings(VSgbEditorSettings& record) const override;
    /// Whether a value differs from those the page was built with.
    bool ChangedSinceBuilt() const;

protected:
    void CreateControls() override;
    bool OnInitDialog() override;
    void LoadControls() override;
    bool SaveControls() override;

private:
    void ExtMultiplexingClicked(int id);
    static constexpr int kFlags = 11;
    std::array<bool, kFlags> mFlags {};
    std::array<bool, kFlags> mBuilt {};
    VOptionsContext mContext;
};

class VSgbCheckOptionsDialog : public VOptionsPage
{
public:
    /// The control ids in flag order.
    static const std::array<int, ConsistencyCheckViewOptions::FlagCount>& ControlIds();
    VSgbCheckOptionsDialog(VSgbEditorSettings& record);
    void ReadSettings(const VSgbEditorSettings& record) override;
    void WriteSettings(VSgbEditorSettings& record) const override;

protected:
    void CreateControls() override;
    void LoadControls() override;
    bool SaveControls() override;

private:
    std::array<bool, ConsistencyCheckViewOptions::FlagCount> mFlags {};
};

class VSgbNewObjOptionsDlg : public VOptionsPage
{
public:
    enum : int {
        kByteOrderMode = 1418, kValueTypeMode = 1419, kMsgTypeMode = 1421, kByteOrderDefault = 1423,
        kValueTypeDefault = 1420, kMsgTypeDefault = 1422
    };
    VSgbNewObjOptionsDlg(VSgbEditorSettings& record, const VOptionsContext& context);
    void ReadSettings(const VSgbEditorSettings& record) override;
    void WriteSettings(VSgbEditorSettings& record) const override;

protected:
    void CreateControls() override;
    bool OnInitDialog() override;
    void LoadControls() override;
    bool SaveControls() override;

private:
    void SelectionChanged(int id);
    VOptionsContext mContext;
    bool mByteOrderMode = true, mValueTypeMode = true, mMsgTypeMode = true;
    int mByteOrder = 0, mValueType = 0, mMsgType = 0;
};

class VSgbLongNameOptionsDialog : public VOptionsPage
{
public:
    /// Edit, spin, hint and icon ids of the five kinds, in record order.
    struct KindControls
    {
        int edit, spin, hint, icon;
    };
    static const std::array<KindControls, 5>& Controls();
    VSgbLongNameOptionsDialog(VSgbEditorSettings& record, const VOptionsContext& context);
    void ReadSettings(const VSgbEditorSettings& record) override;
    void WriteSettings(VSgbEditorSettings& record) const override;

    VColorStatic* Hint(int kind) const { return mHints[static_cast<std::size_t>(kind)]; }
    /// The page's width that leaves a margin right of hints as wide as the template's, with the
    /// toolkit's spin buttons measured on `parent`.
    static int NeededWidth(wxWindow* parent);
    VBmpForEvInfo* Icon(int kind) const { return mIcons[static_cast<std::size_t>(kind)]; }

protected:
    void CreateControls() override;
    bool OnInitDialog() override;
    void LoadControls() override;
    bool SaveControls() override;
    void DoDataExchange(CDataExchange* pDX) override;
    /// The hints take the page's width beside the fields, each row as tall as its wrapped hint.
    void OnSize(int cx, int cy) override;

private:
    void UpdateHint(int kind);
    int Maximum(int kind) const;
    void LayoutRows();
    VOptionsContext mContext;
    std::array<int, 5> mLengths {};
    std::array<VColorStatic*, 5> mHints {};
    std::array<VBmpForEvInfo*, 5> mIcons {};
    /// The label, edit and spin button of each row.
    std::array<std::array<wxWindow*, 3>, 5> mFields {};
};

class VSgbVersionOptionsDialog : public VOptionsPage
{
public:
    enum : int { kUserName = 1050, kArchivePath = 1051, kBrowseArchive = 1052, kWorkingDir = 1053,
        kBrowseWorkingDir = 1054, kMarkChanges = 1446 };
    explicit VSgbVersionOptionsDialog(VSgbEditorSettings& record);
    void ReadSettings(const VSgbEditorSettings& record) override;
    void WriteSettings(VSgbEditorSettings& record) const override;
    /// Whether a value differs from those the page was built with.
    bool HasChanged() const;

    /// The archive file and folder choosers (tests replace them); false: cancelled.
    std::function<bool(std::string& path)> chooseArchive;
    std::function<bool(std::string& folder)> chooseFolder;

protected:
    void CreateControls() override;
    void LoadControls() override;
    bool SaveControls() override;

private:
    std::string mArchivePath, mUserName, mWorkingDir;
    bool mMarkChanges = true;
    std::string mOrgArchivePath, mOrgUserName, mOrgWorkingDir;
    bool mOrgMarkChanges = true;
};

class VSgbOptionsDialog : public VPropertySheet
{
public:
    enum Page : unsigned { kDisplayPage, kEditPage, kCheckPage, kDefaultsPage, kLongNamesPage, kVersionPage };
    VSgbOptionsDialog(VSgbEditorSettings& record, const VOptionsContext& context, wxWindow* parent,
        unsigned selectPage = kDisplayPage);

    /// Every page's values into the record, the marks cleared and the views refreshed.
    bool ApplyAll();
    /// Called by a page's apply: the first page with a window applies all of them.
    void PageApplied(VOptionsPage* page);

    VSgbDisplayOptionsDialog& DisplayPage() { return mDisplay; }
    VSgbEtcOptionsDialog& EditPage() { return mEdit; }
    VSgbCheckOptionsDialog& CheckPage() { return mCheck; }
    VSgbNewObjOptionsDlg& DefaultsPage() { return mDefaults; }
    VSgbLongNameOptionsDialog& LongNamesPage() { return mLongNames; }
    VSgbVersionOptionsDialog& VersionPage() { return mVersion; }

    /// Refreshes the open views (the program's explorer, list and matrix templates).
    std::function<void()> refreshViews;

protected:
    bool OnInitDialog() override;

private:
    VSgbEditorSettings* mRecord;
    VSgbDisplayOptionsDialog mDisplay;
    VSgbEtcOptionsDialog mEdit;
    VSgbCheckOptionsDialog mCheck;
    VSgbNewObjOptionsDlg mDefaults;
    VSgbLongNameOptionsDialog mLongNames;
    VSgbVersionOptionsDialog mVersion;
};

/// "More Info": a text shown read-only.
class VSgbInfoDialog : public CDialog
{
public:
    enum : int { kTemplateId = 147, kText = 1047 };
    VSgbInfoDialog(const std::string& text, wxWindow* parent);

protected:
    void CreateControls() override;
    bool OnInitDialog() override;

private:
    std::string mText;
};

/// What the program gives the opener: the context of the open documents, the refresh of the views
/// and the closing of the documents' version-control connections.
struct VSettingsSheetHost
{
    std::function<VOptionsContext()> context;
    std::function<void()> refreshViews;
    std::function<void()> closeVersionConnections;
};
void SetSettingsSheetHost(VSettingsSheetHost host);

/// Opens the Settings sheet on a page over the application's settings; true when it ended with OK.
/// After OK a changed Version page closes the version-control connections, and a changed Edit page
/// with automatic DLC adjustment on counts as the answer to the one-time DLC question.
bool OpenSettingsSheet(wxWindow* parent, unsigned page = VSgbOptionsDialog::kDisplayPage);

} // namespace editor
