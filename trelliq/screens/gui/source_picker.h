// ScreenLibrarySourcePicker: where the screen library's pages come from: a folder in an address bar
// (optionally with its subfolders) or one setup file of it from a drop-down list. It makes the
// matching source and keeps its choice in the user settings.
#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "trelliq/screens/library/library_source.h"
#include "vork/model/standard_item_model.h"
#include "vork/signals/signal.h"
#include "vork/widgets/panel.h"

namespace vork {
class Archive;
class SettingsProperty;
} // namespace vork

namespace vork::gui::wx {
class Button;
class CheckBox;
class ComboBox;
class FileAddressBar;
} // namespace vork::gui::wx

class ScreenLibrarySourcePicker : public vork::gui::wx::Panel
{
public:
    ScreenLibrarySourcePicker(wxWindow* parent, CacheContext& context);
    /// Stops the listing.
    ~ScreenLibrarySourcePicker() override;

    /// A file source for the ticked file, otherwise a folder source; not refreshed.
    ScreenLibrarySourcePtr createSource();
    ScreenLibrarySourcePtr createAndRefresh();
    /// A file's folder (the file to be selected once listed), or the folder itself; then lists it.
    void setFolder(const vork::String& path);
    vork::String folder() const;
    /// "folder", "file" and "recursive2" within the element "v".
    void serialize(vork::Archive& archive);
    std::shared_ptr<vork::SettingsProperty> settingsProperty(const vork::String& key);

    /// The choice changed: the owner makes and shows a new source.
    vork::Signal<> sourceChanged;

    // --- parts, for the owner's views and for tests
    vork::gui::wx::FileAddressBar* addressBar() const { return addressBar_; }
    vork::gui::wx::CheckBox* fileBox() const { return fileBox_; }
    vork::gui::wx::ComboBox* fileCombo() const { return fileCombo_; }
    vork::gui::wx::Button* upButton() const { return upButton_; }
    vork::gui::wx::Button* downButton() const { return downButton_; }
    vork::gui::wx::CheckBox* subfoldersBox() const { return subfoldersBox_; }
    vork::StandardItemModel& fileList() const { return *fileList_; }
    const vork::String& selectedFile() const { return selectedFile_; }
    /// The full path of the current entry; empty without one.
    vork::String currentFile() const;

    void onPathChosen(const vork::String& path);
    void onFileChosen(int index);
    void onFileBoxToggled(bool ticked);
    void step(int delta);
    void onSubfoldersToggled(bool ticked);
    void relist();
    void showListing(const std::vector<vork::String>& paths);

private:
    void setCurrent(int index);

    CacheContext* context_;
    vork::gui::wx::FileAddressBar* addressBar_;
    vork::gui::wx::CheckBox* fileBox_;
    vork::gui::wx::ComboBox* fileCombo_;
    vork::gui::wx::Button* upButton_;
    vork::gui::wx::Button* downButton_;
    vork::gui::wx::CheckBox* subfoldersBox_;
    vork::RefCountedGuardedPtr<vork::StandardItemModel> fileList_;
    std::shared_ptr<std::atomic<bool>> listFlag_;
    vork::String folder_;
    vork::String selectedFile_;
};
