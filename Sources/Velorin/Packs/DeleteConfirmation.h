#pragma once
// The question asked before a pack is deleted, wherever the user deletes it
// (the editor's "Delete Pack", a card's menu): its title, its message, and
// "Cancel" beside a destructive "Delete Pack". Escape and a click outside
// cancel; nothing answers Return, so deleting always takes a deliberate click.

#include <functional>

#include "Velorin/Design/Layers/SheetHost.h"
#include "Velorin/Packs/SheetSurface.h"

namespace velorin {

class PillButton;

class DeleteConfirmation : public SheetSurface {
    Q_OBJECT
public:
    DeleteConfirmation(const QString& title, const QString& message, std::function<void()> confirm,
                       std::function<void()> cancel, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    SheetKeys keys();

    PillButton* deleteButton() const { return delete_; }
    PillButton* cancelButton() const { return cancel_; }

private:
    PillButton* cancel_ = nullptr;
    PillButton* delete_ = nullptr;
};

}  // namespace velorin
