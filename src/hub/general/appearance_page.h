#pragma once

#include <QWidget>

#include <functional>

namespace quorvel {

class SettingsPage;

// The Appearance page: the look's fields beside a small preview of the practice screen
// that follows them.
class AppearancePage final : public QWidget {
    Q_OBJECT
public:
    // Cards of other parts of the main window, made when the page is.
    struct Groups {
        std::function<QWidget*()> fields;
        std::function<QWidget*()> preview;
    };
    static constexpr int previewWidth = 220;

    explicit AppearancePage(Groups groups, QWidget* parent = nullptr);

    SettingsPage* page() const { return settingsPage; }

private:
    SettingsPage* settingsPage;
};

} // namespace quorvel
