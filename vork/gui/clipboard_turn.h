// A turn at the clipboard that never opens it twice. The toolkit runs events while it asks the
// clipboard's owner for its formats or data; a handler run then that wants the clipboard too gets no
// turn, instead of the toolkit's "already open" assertion and a close under the first asker.
#pragma once

namespace vork::gui {

class ClipboardTurn
{
public:
    /// Opens the clipboard unless it is open already (or cannot be opened).
    ClipboardTurn();
    /// Closes it again when this turn opened it.
    ~ClipboardTurn();
    ClipboardTurn(const ClipboardTurn&) = delete;
    ClipboardTurn& operator=(const ClipboardTurn&) = delete;

    /// True when this turn has the clipboard open.
    explicit operator bool() const { return open_; }

private:
    bool open_ = false;
};

} // namespace vork::gui
