#pragma once

#include "model/payloads/payload.h"
#include "platform/color_scheme.h"

#include <QPointer>
#include <QSizeF>
#include <QWidget>

#include <functional>

class QLineEdit;

namespace quorvel {

class MarkupCanvas;
class MarkupModel;
class StyledButton;
class TipCenter;

// The markup editor: the tool bar with its key caps, Undo and close; the picture with the
// marks and, while a label is typed, its field; the hint with Cancel and Paste. It never
// closes its panel: whoever shows it does, in both callbacks.
class MarkupView final : public QWidget {
    Q_OBJECT
public:
    struct Fields {
        MarkupModel& model;
        QSizeF pictureArea; // points
        std::function<void(const Payload&)> onDone; // the marked-up picture, without a name
        std::function<void()> onCancel;
        TipCenter& tips;
        ColorScheme scheme;
    };

    explicit MarkupView(Fields fields, QWidget* parent = nullptr);

    // Renders the marks and hands the picture on; when it cannot be made nothing happens
    // and the marks stay.
    void paste();

    QLineEdit* labelField() const { return field; }
    MarkupCanvas* canvas() const { return surface; }

private:
    void followModel();
    void placeLabelField();

    MarkupModel& model;
    QSizeF area;
    std::function<void(const Payload&)> onDone;
    std::function<void()> onCancel;
    ColorScheme scheme;
    MarkupCanvas* surface = nullptr;
    QLineEdit* field = nullptr;
    StyledButton* undoButton = nullptr;
};

} // namespace quorvel
