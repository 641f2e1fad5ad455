// CalculateScalarDialog ("Calculate Scaling Function"): a linear scaling worked out from two input
// values and the outputs they should give, plain (Y = scale * X + offset) or reciprocal
// (Y = scale / X + offset). The inputs are remembered in the settings.
#pragma once

#include <cstdint>

#include "vork/gui/dialog.h"

namespace vork {
class Settings;
}
namespace vork::gui::wx {
class Button;
class DoubleEdit;
class Label;
} // namespace vork::gui::wx

/// The values of a linear sensor that scaling works with.
struct LinearScaling
{
    std::uint8_t gain = 10; ///< the raw-value selector (10: the raw value unchanged)
    bool isSigned = false;
    double multiplier = 1.0;
    double offset = 0.0;
    bool reciprocal = false;

    /// The output for an input: the selection of the raw value, then multiplier * x + offset, or
    /// multiplier / x + offset (0 for x = 0) when reciprocal.
    double evaluate(double input) const;
    /// Multiplier and offset through two points; false (multiplier 0) when the inputs or the
    /// outputs are equal.
    bool fitPoints(double xa, double ya, double xb, double yb);
};

class CalculateScalarDialog : public vork::gui::wx::Dialog
{
public:
    /// The inputs and the geometry are kept in the settings (the application's store when null).
    explicit CalculateScalarDialog(wxWindow* parent, vork::Settings* settings = nullptr);
    ~CalculateScalarDialog() override;

    /// Copies the scaling and fills the fields from the remembered inputs.
    void setScaling(const LinearScaling& scaling);
    /// The scaling as last computed.
    const LinearScaling& scaling() const { return scaling_; }
    /// The formula, or "Invalid Scaling" (OK disabled then).
    vork::String formulaText() const;
    /// Recomputes from the four fields.
    void recompute();

    vork::gui::wx::DoubleEdit* inputA() const { return inputA_; }
    vork::gui::wx::DoubleEdit* outputA() const { return outputA_; }
    vork::gui::wx::DoubleEdit* inputB() const { return inputB_; }
    vork::gui::wx::DoubleEdit* outputB() const { return outputB_; }
    vork::gui::wx::Button* okButton() const { return okButton_; }

private:
    void refreshFormula();
    void onOk();
    vork::Settings& settings() const;

    LinearScaling scaling_;
    vork::gui::wx::DoubleEdit* inputA_ = nullptr;
    vork::gui::wx::DoubleEdit* outputA_ = nullptr;
    vork::gui::wx::DoubleEdit* inputB_ = nullptr;
    vork::gui::wx::DoubleEdit* outputB_ = nullptr;
    vork::gui::wx::Label* formula_ = nullptr;
    vork::gui::wx::Button* okButton_ = nullptr;
    vork::gui::wx::Button* cancelButton_ = nullptr;
    bool updating_ = false;
    vork::Settings* settings_;
};
