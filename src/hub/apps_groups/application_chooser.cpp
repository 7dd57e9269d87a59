#include "hub/apps_groups/application_chooser.h"

#include "hub/apps_groups/application_list_dialog.h"

namespace quorvel {

ApplicationChooser desktopApplicationChooser(const Workspace& workspace, std::function<ColorScheme()> scheme)
{
    return [&workspace, scheme = std::move(scheme)](std::function<void(std::optional<QString>)> done) {
        auto* dialog = new ApplicationListDialog(workspace, scheme ? scheme() : ColorScheme::light);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(dialog, &QDialog::finished, dialog, [dialog, done = std::move(done)](int result) {
            done(result == QDialog::Accepted ? dialog->selectedID() : std::nullopt);
        });
        dialog->show();
        dialog->raise();
        dialog->activateWindow();
    };
}

} // namespace quorvel
