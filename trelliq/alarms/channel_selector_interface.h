// ChannelSelectorInterface: what a two-list channel chooser talks to. The owner keeps the available
// and the selected channels as models and moves rows between them; apply and reload are called by
// whoever owns the chooser window.
#pragma once

namespace vork {
class Model;
class ModelSelection;
} // namespace vork

class ChannelSelectorInterface
{
public:
    virtual ~ChannelSelectorInterface() = default;
    virtual vork::Model& availableModel() = 0;
    virtual vork::Model& selectedModel() = 0;
    /// Rows of the available model.
    virtual void moveToSelected(const vork::ModelSelection& selection) = 0;
    /// Rows of the selected model.
    virtual void moveToAvailable(const vork::ModelSelection& selection) = 0;
    virtual void apply() = 0;
    virtual void reload() = 0;
};
