#pragma once

#include "platform/color_scheme.h"
#include "platform/scheduler.h"
#include "review/result_layout.h"

#include <QImage>
#include <QList>
#include <QUuid>
#include <QWidget>
#include <functional>
#include <optional>

namespace quorvel {

class CountdownBar;
class TipCenter;

struct ResultAction {
    QUuid id = QUuid::createUuid();
    QString title; // English; shown translated
    std::function<void()> run;
};

struct MoveChoice {
    QUuid id = QUuid::createUuid();
    QString name; // the agent's display name, shown as it is
    QImage icon;
    std::function<void()> run;
};

// One message about a send: a title, an optional explanation and thumbnail, buttons, a row
// of other agents to move the capture to, and, with a lifetime, a bar that counts down
// until the message closes itself. Texts from outside (names, titles) are shown as plain
// text.
class ResultView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int contentWidth = 320;
    static constexpr qreal cornerRadius = 10;

    struct Fields {
        QString title; // English; shown translated
        std::optional<QString> message; // English; shown translated
        QImage thumbnail;
        bool isProblem = false;
        QList<ResultAction> actions;
        std::optional<QString> app; // an application named in the title: its icon goes before the name
        QList<MoveChoice> moves;
        std::function<void()> onDismiss;
        std::optional<double> lifetime; // seconds; none: stays until dismissed
        double shownFor = 0;
    };

    struct Services {
        Scheduler& scheduler;
        TipCenter& tips;
        ColorScheme scheme;
        // The icon of the application with that display name; a null image for none.
        std::function<QImage(const QString& appName)> appIcon;
    };

    ResultView(Fields fields, const Services& services, QWidget* parent = nullptr);

    const Fields& fields() const { return data; }
    // None without a lifetime.
    CountdownBar* countdownBar() const { return bar; }
    const ResultButtons& buttons() const { return placed; }
    std::optional<MoveArrangement> moveArrangement() const { return arrangement; }

private:
    QWidget* makeHeader(const Services& services);
    QWidget* makeMoveRow();
    QWidget* makeButtonRow();
    QWidget* actionButton(const ResultButtons::Placed& placed);

    Fields data;
    ColorScheme scheme;
    ResultButtons placed;
    std::optional<MoveArrangement> arrangement;
    CountdownBar* bar = nullptr;
};

} // namespace quorvel
