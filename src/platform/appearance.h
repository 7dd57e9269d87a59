#pragma once

#include "platform/color_scheme.h"

#include <QObject>

#include <optional>

namespace quorvel {

// Light or dark: what the desktop prefers, what the application chose for itself, and what
// its windows draw in. Main thread only.
class Appearance : public QObject {
    Q_OBJECT
public:
    explicit Appearance(ColorScheme systemScheme, QObject* parent = nullptr);

    ColorScheme systemScheme() const { return desktopScheme; }
    // The application's own appearance; none follows the desktop.
    std::optional<ColorScheme> applicationScheme() const { return ownScheme; }
    void setApplicationScheme(std::optional<ColorScheme> scheme);
    ColorScheme effectiveScheme() const { return ownScheme.value_or(desktopScheme); }

    // The desktop asks applications to leave out animations; read anew on every call.
    virtual bool prefersReducedMotion() const { return false; }

Q_SIGNALS:
    // Only when the effective scheme is a different one.
    void effectiveSchemeChanged(quorvel::ColorScheme scheme);

protected:
    // Implementations tell what the desktop prefers as it changes.
    void setSystemScheme(ColorScheme scheme);

private:
    void changeTo(ColorScheme previous);

    ColorScheme desktopScheme;
    std::optional<ColorScheme> ownScheme;
};

} // namespace quorvel
