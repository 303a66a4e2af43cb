/*
 * Routes every close through reject, which closes at once when work was discarded or none is
 * unsaved, and asks first otherwise.
 */
#include "unsavedworkdialog.h"

namespace project::ui {

void UnsavedWorkDialog::reject()
{
    if (m_discard || unsavedWork().isEmpty()) {
        QDialog::reject();
        return;
    }
    switch (platform::askToSave(this)) {
    case platform::SaveChoice::Save:
        // Closes as accepted only when the save succeeded; a refused save leaves the dialog open.
        if (saveBeforeClose())
            done(QDialog::Accepted);
        return;
    case platform::SaveChoice::Discard: done(QDialog::Rejected); return;
    case platform::SaveChoice::Keep: return;
    }
}

} // namespace project::ui
