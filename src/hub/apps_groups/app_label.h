#pragma once

#include <QWidget>

namespace quorvel {

class AgentTargets;

// One application by its bundle identifier: its icon and name, or the bare identifier in
// the muted ink when the application is no longer there.
class AppLabel final : public QWidget {
    Q_OBJECT
public:
    AppLabel(AgentTargets& targets, const QString& bundleID, QWidget* parent = nullptr);

    QString text() const { return shown; }
    bool isFound() const { return found; }

private:
    QString shown;
    bool found = false;
};

} // namespace quorvel
