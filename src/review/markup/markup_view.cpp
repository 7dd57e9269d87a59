#include "review/markup/markup_view.h"

#include "model/localized_text.h"
#include "panels/controls/close_button.h"
#include "panels/controls/keycap.h"
#include "panels/controls/styled_button.h"
#include "panels/paint.h"
#include "panels/panel/tip_center.h"
#include "panels/rounded.h"
#include "panels/typeface.h"
#include "review/markup/markup_canvas.h"
#include "review/markup/markup_model.h"
#include "review/markup/tool_symbols.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace quorvel {

namespace {

constexpr qreal pictureRadius = 8;
constexpr qreal fieldWidth = 240;
constexpr qreal symbolWidth = 16;
constexpr qreal capSize = 10;

// One tool of the bar: its symbol and its key cap, on a highlight while it is chosen.
class ToolButton final : public QAbstractButton {
public:
    ToolButton(Mark::Kind kind, const MarkupModel& model, TipCenter& tips, QWidget* parent)
        : QAbstractButton(parent)
        , kind(kind)
        , model(model)
    {
        setFocusPolicy(Qt::TabFocus);
        setCursor(Qt::PointingHandCursor);
        tip(this, quorvel::toolTip(kind), tips);
        setAccessibleName(localizedTitle(kind));
    }

    QSize sizeHint() const override
    {
        const QSizeF cap = face().naturalSize();
        return QSizeF(6 + symbolWidth + 5 + cap.width() + 6, 4 + std::max(symbolWidth, cap.height()) + 4).toSize();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool chosen = model.tool() == kind;
        if (chosen)
            fillRounded(painter, QRectF(rect()), 6, Paint::highlight.in(this));
        const QColor ink = (chosen ? Paint::ink : Paint::mutedInk).in(this);
        const qreal middle = height() / 2.0;
        drawToolSymbol(painter, symbolName(kind), QRectF(6, middle - symbolWidth / 2, symbolWidth, symbolWidth), 14,
                       ink);
        const KeycapFace cap = face();
        cap.draw(painter, QPointF(6 + symbolWidth + 5, middle - cap.naturalSize().height() / 2), appearanceOf(this));
    }

private:
    KeycapFace face() const { return KeycapFace{keyLetter(kind), model.tool() == kind, capSize}; }

    Mark::Kind kind;
    const MarkupModel& model;
};

// A symbol in the label of a quiet button.
class SymbolLabel final : public QWidget {
public:
    SymbolLabel(QString name, QWidget* parent = nullptr)
        : QWidget(parent)
        , name(std::move(name))
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    QSize sizeHint() const override { return {16, 16}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // Disabled with its button.
        drawToolSymbol(painter, name, QRectF(rect()), 14, (isEnabled() ? Paint::ink : Paint::mutedInk).in(this));
    }

private:
    QString name;
};

// The picture's rounded frame: it hides the canvas's corners under the card's surface and
// draws a line inside the edge, over everything the picture holds.
class PictureFrame final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF whole(rect());
        QPainterPath corners;
        corners.addRect(whole);
        QPainterPath inside;
        inside.addRoundedRect(whole, pictureRadius, pictureRadius);
        painter.fillPath(corners.subtracted(inside), Paint::surface.in(this));
        strokeInside(painter, whole, pictureRadius, 1, Paint::line.in(this));
    }
};

// The field a label is typed in: paper with an ember edge. Return finishes the label and
// goes no further: it must not also paste.
class LabelField final : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        QLineEdit::keyPressEvent(event);
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            event->accept();
    }

    void paintEvent(QPaintEvent* event) override
    {
        {
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            fillRounded(painter, QRectF(rect()), 6, Paint::surface.in(this));
            strokeInside(painter, QRectF(rect()), 6, 1.5, Paint::signal.in(this));
        }
        QLineEdit::paintEvent(event);
    }
};

QLabel* label(const QString& text, const QFont& font, const QColor& color)
{
    auto* shown = new QLabel(text);
    shown->setFont(font);
    QPalette palette = shown->palette();
    palette.setColor(QPalette::WindowText, color);
    shown->setPalette(palette);
    return shown;
}

} // namespace

MarkupView::MarkupView(Fields fields, QWidget* parent)
    : QWidget(parent)
    , model(fields.model)
    , area(fields.pictureArea)
    , onDone(std::move(fields.onDone))
    , onCancel(std::move(fields.onCancel))
    , scheme(fields.scheme)
{
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(12);

    auto* bar = new QHBoxLayout;
    bar->setSpacing(6);
    bar->addWidget(label(localizedText(QStringLiteral("Mark it up")), Typeface::panelTitle(), Paint::ink.in(scheme)));
    bar->addSpacing(16);
    bar->addStretch(1);
    for (const Mark::Kind kind : markKinds) {
        auto* tool = new ToolButton(kind, model, fields.tips, this);
        connect(tool, &QAbstractButton::clicked, this, [this, kind] { model.chooseTool(kind); });
        bar->addWidget(tool);
    }
    undoButton = new StyledButton(QuietButton{}, new SymbolLabel(QStringLiteral("arrow.uturn.backward")), this);
    tip(undoButton, QStringLiteral("Undo (Ctrl+Z)"), fields.tips);
    undoButton->setAccessibleName(localizedText(QStringLiteral("Undo")));
    connect(undoButton, &QAbstractButton::clicked, this, [this] { model.undo(); });
    bar->addWidget(undoButton);
    bar->addSpacing(4);
    bar->addWidget(new CloseButton(
        QStringLiteral("Close without your marks. Esc does the same."),
        [this] {
            if (onCancel)
                onCancel();
        },
        fields.tips, this));
    rows->addLayout(bar);

    auto* picture = new QWidget(this);
    picture->setFixedSize(area.toSize());
    surface = new MarkupCanvas(model, picture);
    surface->setGeometry(picture->rect());
    auto* frame = new PictureFrame(picture);
    frame->setGeometry(picture->rect());
    frame->setAttribute(Qt::WA_TransparentForMouseEvents);
    field = new LabelField(picture);
    field->setPlaceholderText(localizedText(QStringLiteral("Type, then Enter")));
    field->setFont(systemFont(14, QFont::DemiBold));
    field->setFrame(false);
    field->setTextMargins(8, 5, 8, 5);
    field->setFixedWidth(int(fieldWidth));
    QPalette fieldColours = field->palette();
    fieldColours.setColor(QPalette::Base, Qt::transparent);
    fieldColours.setColor(QPalette::Text, Paint::ink.in(scheme));
    fieldColours.setColor(QPalette::PlaceholderText, Paint::mutedInk.in(scheme));
    field->setPalette(fieldColours);
    field->hide();
    connect(field, &QLineEdit::textEdited, this, [this](const QString& text) { model.setLabelText(text); });
    connect(field, &QLineEdit::returnPressed, this, [this] { model.finishTyping(); });
    rows->addWidget(picture);

    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(8);
    bottom->addWidget(label(localizedText(QStringLiteral("Drag on the picture. Your marks go in with it.")),
                            systemFont(12), Paint::mutedInk.in(scheme)));
    bottom->addStretch(1);
    auto* cancel = new StyledButton(QuietButton{}, localizedText(QStringLiteral("Cancel")), this);
    connect(cancel, &QAbstractButton::clicked, this, [this] {
        if (onCancel)
            onCancel();
    });
    bottom->addWidget(cancel);
    auto* pasteButton = new StyledButton(ActionButton{}, localizedText(QStringLiteral("Paste")), this);
    connect(pasteButton, &QAbstractButton::clicked, this, &MarkupView::paste);
    bottom->addWidget(pasteButton);
    rows->addLayout(bottom);

    connect(&model, &MarkupModel::changed, this, &MarkupView::followModel);
    followModel();
}

void MarkupView::paste()
{
    if (const std::optional<Payload> markedUp = model.render(); markedUp && onDone)
        onDone(*markedUp);
}

void MarkupView::followModel()
{
    undoButton->setEnabled(!model.marks().isEmpty());
    for (QAbstractButton* tool : findChildren<QAbstractButton*>())
        tool->update();

    const bool typing = model.editing().has_value();
    if (!typing) {
        if (field->isVisible()) {
            field->hide();
            surface->setFocus(Qt::OtherFocusReason);
        }
        return;
    }
    if (field->text() != model.labelText())
        field->setText(model.labelText());
    placeLabelField();
    if (!field->isVisible()) {
        field->show();
        field->raise();
    }
    field->setFocus(Qt::OtherFocusReason);
}

void MarkupView::placeLabelField()
{
    const auto label = std::find_if(model.marks().begin(), model.marks().end(),
                                    [id = *model.editing()](const Mark& mark) { return mark.id == id; });
    if (label == model.marks().end())
        return;
    const double w = area.width();
    const double h = area.height();
    const double x = std::min(label->from.x() * w, w - 244);
    const double y = std::min(label->from.y() * h + 30, h - 34);
    field->move(QPointF(x, y).toPoint());
}

} // namespace quorvel
