#pragma once

#include "platform/appearance.h"

class QPalette;

namespace quorvel {

// The desktop's preference as Qt's palette shows it: dark when the window background is
// darker than its text. Follows palette changes of the desktop's theme. The application's
// own choice never touches the palette, so the palette keeps telling the desktop's.
class QtAppearance final : public Appearance {
    Q_OBJECT
public:
    explicit QtAppearance(QObject* parent = nullptr);

    static ColorScheme schemeOf(const QPalette& palette);

    // The desktop's "enable-animations" setting (org.gnome.desktop.interface), which GTK
    // and GNOME follow; no animations are left out where the setting is not installed.
    bool prefersReducedMotion() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace quorvel
