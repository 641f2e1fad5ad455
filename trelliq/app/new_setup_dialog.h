// NewSetupDialog: the choice of the display model for a new setup, one grid row per model.
#pragma once

#include "vork/gui/dialog.h"

#include <cstdint>

namespace vork::gui::wx {
class Button;
class StandardItemGrid;
} // namespace vork::gui::wx

class NewSetupDialog : public vork::gui::wx::Dialog
{
public:
    /// Role under which each row's item holds its model id.
    static constexpr int kModelRole = 18;

    explicit NewSetupDialog(wxWindow* parent);

    /// Makes that model's row current; nothing when no row has it.
    void selectModel(std::uint16_t model);
    /// The current row's model id; 0 when no row is current.
    std::uint16_t selectedModel() const;
    vork::gui::wx::StandardItemGrid* grid() const { return grid_; }
    vork::gui::wx::Button* okButton() const { return ok_; }

private:
    void acceptIfSelected();

    vork::gui::wx::StandardItemGrid* grid_;
    vork::gui::wx::Button* ok_;
    vork::gui::wx::Button* cancel_;
};
