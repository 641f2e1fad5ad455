// ChannelEditorPageLibrary: the page of channels whose sensor comes from the sensor library: the
// library's sensors of one category in a sorted list beside the notes of the selected one; selecting
// a sensor copies it into the channel.
#pragma once

#include "trelliq/channels/channel_editor_page.h"
#include "vork/model/list_model.h"
#include "vork/model/sort_proxy.h"

class HtmlWindow;
class SensorLibrary;
class SensorLibraryEntry;
namespace vork {
class Settings;
}
namespace vork::gui::wx {
class ComboBox;
class HeaderView;
class ModelGridAuto;
class Splitter;
} // namespace vork::gui::wx

/// One column "Sensor": the sensor's name; read-only.
class SensorLibraryModelTraits : public vork::FieldTraits<SensorLibraryEntry*>
{
public:
    SensorLibraryModelTraits();
};

using SensorLibraryModel = vork::DequeModel<SensorLibraryEntry*, SensorLibraryModelTraits>;

class ChannelEditorPageLibrary : public ChannelEditorPage
{
public:
    /// The library is the process-wide one when null (its load failure ends the construction with
    /// that exception); the layout is kept in the settings (the application's store when null).
    explicit ChannelEditorPageLibrary(
        wxWindow* container, SensorLibrary* library = nullptr, vork::Settings* settings = nullptr);
    ~ChannelEditorPageLibrary() override;

    /// Makes a live channel's sensor a library sensor first.
    void setChannel(const vork::GuardedPtr<Channel>& channel) override;
    /// Selects the library sensor the channel's sensor came from (its category first); clears the
    /// selection when none matches.
    void refresh() override;

    /// The sensor of the list's current row, or null.
    SensorLibraryEntry* selectedItem() const;
    void setNotes(const vork::String& text);
    void clearNotes() { setNotes(vork::String()); }
    void fillCategories();
    void fillSensorList();
    void restoreLayout();
    void saveLayout();

    vork::gui::wx::ComboBox* categoryBox() const { return categories_; }
    vork::gui::wx::ModelGridAuto* sensorList() const { return list_; }
    vork::gui::wx::HeaderView* header() const { return header_; }
    HtmlWindow* notesView() const { return notes_; }
    const vork::String& notesPage() const { return notesPage_; }
    SensorLibraryModel& model() { return *model_; }
    vork::ModelProxySort& sortProxy() { return *sortProxy_; }

private:
    void onSelectionChanged();
    vork::Settings& settings() const;

    SensorLibrary& library_;
    vork::RefCountedGuardedPtr<SensorLibraryModel> model_ { new SensorLibraryModel };
    vork::RefCountedGuardedPtr<vork::ModelProxySort> sortProxy_ { new vork::ModelProxySort };
    vork::gui::wx::ComboBox* categories_ = nullptr;
    vork::gui::wx::Splitter* splitter_ = nullptr;
    vork::gui::wx::ModelGridAuto* list_ = nullptr;
    vork::gui::wx::HeaderView* header_ = nullptr;
    HtmlWindow* notes_ = nullptr;
    vork::String notesPage_;
    vork::Settings* settings_;
};
