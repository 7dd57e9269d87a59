#include "sendlist/bar/after_capture_view.h"

#include "model/localized_text.h"
#include "model/settings/preferences.h"
#include "model/shortcut.h"
#include "panels/agent_icon.h"
#include "panels/controls/close_button.h"
#include "panels/controls/key_hints.h"
#include "panels/controls/keycap.h"
#include "panels/paint.h"
#include "panels/panel/tip_center.h"
#include "panels/plain_label.h"
#include "panels/typeface.h"
#include "platform/screens.h"
#include "sendlist/bar/bar_dropdown.h"
#include "sendlist/list_symbols.h"
#include "sendlist/palette_model.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QVBoxLayout>

namespace quorvel {

namespace {

constexpr int padding = 12;
constexpr int columnSpacing = 10;
constexpr QSize thumbnailBounds(120, 64);
constexpr int summaryLines = 2;

// The text broken into at most `maxLines` lines of `width`, the last one cut off with an
// ellipsis when more would follow.
QString linesWithin(const QString& text, const QFont& font, int width, int maxLines)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    QStringList lines;
    while (lines.size() < maxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        if (lines.size() == maxLines - 1) {
            lines << QFontMetrics(font).elidedText(text.mid(line.textStart()), Qt::ElideRight, width);
            break;
        }
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines.join(QLatin1Char('\n'));
}

// A line symbol of the list's set, drawn in the given colour.
class SymbolMark final : public QWidget {
public:
    SymbolMark(QString name, qreal size, QColor colour)
        : name(std::move(name))
        , size(size)
        , colour(colour)
    {
        setFixedSize(16, 16);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        drawListSymbol(painter, name, QRectF(rect()), size, colour);
    }

private:
    QString name;
    qreal size;
    QColor colour;
};

// The picture of the capture, fitted into its bounds with its proportions kept.
class FittedThumbnail final : public QWidget {
public:
    explicit FittedThumbnail(QImage image)
        : image(std::move(image))
    {
        const QSizeF fitted = QSizeF(this->image.size()).scaled(QSizeF(thumbnailBounds), Qt::KeepAspectRatio);
        setFixedSize(std::max(1, qRound(fitted.width())), std::max(1, qRound(fitted.height())));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), 5, 5);
        painter.setClipPath(clip);
        painter.drawImage(QRectF(rect()), image);
    }

private:
    QImage image;
};

// The card: panel fill in a rounded rectangle with a line inside its edge.
class Card final : public QWidget {
public:
    explicit Card(ColorScheme scheme)
        : scheme(scheme)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
        painter.fillPath(shape, Paint::surface.in(scheme));
        painter.setPen(QPen(Paint::line.in(scheme), 1));
        painter.drawPath(shape);
    }

private:
    ColorScheme scheme;
};

} // namespace

AfterCaptureView::AfterCaptureView(Fields fields, Services services, QWidget* parent)
    : QWidget(parent)
    , data(std::move(fields))
    , services(services)
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    rebuild();
    connect(data.model.get(), &PaletteModel::changed, this, &AfterCaptureView::rebuild);
    connect(&services.preferences, &Preferences::afterPasteChanged, this, &AfterCaptureView::rebuild);
}

BarSections AfterCaptureView::sections() const
{
    return barSections(*data.model, data.thumbnail || data.summary, data.canMarkUp);
}

QString AfterCaptureView::sendTitle() const
{
    return barSendTitle(*data.model);
}

QAbstractButton* AfterCaptureView::choiceButton(AfterChoice choice) const
{
    return choiceButtons.value(choice).data();
}

void AfterCaptureView::report(AfterChoice choice)
{
    if (data.onChoice)
        data.onChoice(choice);
}

void AfterCaptureView::saveAsWorkflow()
{
    if (!data.onSave || !saving.showsButton())
        return;
    const std::optional<CustomAction> saved = data.onSave();
    saving.record(saved.has_value(), int(services.preferences.customActions().size()));
    rebuild();
}

void AfterCaptureView::rebuild()
{
    // The old card may hold the button whose click led here: it goes once that is over.
    if (card) {
        card->hide();
        card->deleteLater();
    }
    choiceButtons.clear();
    destination = nullptr;
    prompt = nullptr;
    saveControl = nullptr;

    const BarSections shown = sections();
    card = new Card(services.scheme);
    // The bar's own width, unless a wide system font needs more to show every control whole.
    card->setMinimumWidth(cardWidth);
    card->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(columnSpacing);
    if (shown.captureRow) {
        column->addWidget(captureRow());
        column->addWidget(hairline(services.scheme));
    }
    column->addWidget(destinationRow());
    if (shown.middle) {
        column->addWidget(hairline(services.scheme));
        if (shown.addRow)
            column->addWidget(addRow());
        if (shown.promptRow)
            column->addWidget(promptRow());
    }
    column->addWidget(hairline(services.scheme));
    column->addWidget(buttonRow());

    // The host reads every key from the panel; no control may take the focus from it.
    for (QWidget* child : card->findChildren<QWidget*>())
        child->setFocusPolicy(Qt::NoFocus);
    layout()->addWidget(card);
    updateGeometry();
}

QWidget* AfterCaptureView::rowLabel(const QString& english)
{
    QLabel* label = plainLabel(localizedText(english), systemFont(12, QFont::Medium),
                               Paint::mutedInk.in(services.scheme), LabelClicks::passThrough);
    label->setFixedWidth(qRound(data.labelWidth));
    return label;
}

QWidget* AfterCaptureView::captureRow()
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    if (data.thumbnail && !data.thumbnail->isNull())
        layout->addWidget(new FittedThumbnail(*data.thumbnail));
    if (data.summary) {
        QLabel* summary = plainLabel({}, systemFont(12), Paint::mutedInk.in(services.scheme), LabelClicks::passThrough);
        const int available = cardWidth - 2 * padding - (data.thumbnail ? thumbnailBounds.width() + 10 : 0);
        summary->setText(linesWithin(barSummaryLine(*data.summary), summary->font(), available, summaryLines));
        summary->setWordWrap(false);
        layout->addWidget(summary, 1);
    }
    layout->addStretch(0);
    return row;
}

QWidget* AfterCaptureView::destinationRow()
{
    PaletteModel& model = *data.model;
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(rowLabel(QStringLiteral("To")));
    if (model.canChooseTarget()) {
        const BarDropdownFace face = destinationFace(model);
        destination = new BarDropdown(
            face, services.screens, [this, weak = data.model->weak_from_this()](std::optional<QRectF> anchor) {
                const auto alive = weak.lock();
                if (!alive)
                    return;
                openBarList(services.list, destinationRows(*alive), anchor, window(), services.screens.mouseLocation());
            });
        destination->setAccessibleName(localizedFormat(QStringLiteral("Send to %@"), {face.title}));
        tip(destination, QStringLiteral("Where this one goes. Tab picks the next agent."), services.tips);
        layout->addWidget(destination);
        layout->addSpacing(8);
        layout->addStretch(1);
        auto* hints = new KeyHints({{{*Shortcut::specialKeyName(listKeys::tabKey)}, QStringLiteral("next")}});
        layout->addWidget(hints);
    } else {
        const DestinationIcon icon = model.destinationIcon();
        if (icon.app)
            layout->addWidget(new AgentIcon(icon.app->pixmap(QSize(32, 32)).toImage(), 16));
        layout->addWidget(plainLabel(model.destinationTitle(), systemFont(13, QFont::Medium),
                                     Paint::ink.in(services.scheme), LabelClicks::passThrough));
        layout->addStretch(1);
    }
    auto* close = new CloseButton(
        QStringLiteral("Throw this away. Nothing is sent. Esc does the same."), [this] { report(AfterChoice::cancel); },
        services.tips);
    layout->addWidget(close);
    return row;
}

QAbstractButton* AfterCaptureView::flatButton(const QString& symbol, const QString& english, const QString& key,
                                              AfterChoice choice, const QString& tipText)
{
    const QColor ink = Paint::ink.in(services.scheme);
    auto* label = new QWidget;
    auto* layout = new QHBoxLayout(label);
    layout->setContentsMargins(9, 6, 9, 6);
    layout->setSpacing(6);
    layout->addWidget(new SymbolMark(symbol, 12, ink));
    layout->addWidget(plainLabel(localizedText(english), systemFont(13, QFont::Medium), ink, LabelClicks::passThrough));
    layout->addWidget(new Keycap({key, false, 10, std::nullopt}));
    auto* button = new StyledButton(FlatButton{Paint::raised, Paint::highlight}, label);
    button->setAccessibleName(localizedText(english));
    tip(button, tipText, services.tips);
    connect(button, &QAbstractButton::clicked, this, [this, choice] { report(choice); });
    choiceButtons.insert(choice, button);
    return button;
}

QWidget* AfterCaptureView::addRow()
{
    const PaletteModel& model = *data.model;
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(rowLabel(QStringLiteral("Add")));
    layout->addSpacing(2);
    if (data.canMarkUp)
        layout->addWidget(flatButton(QStringLiteral("pencil.tip"), QStringLiteral("Mark up"), QStringLiteral("M"),
                                     AfterChoice::markUp,
                                     QStringLiteral("Draw arrows, boxes or labels on it, or hide something private. "
                                                    "Then you're back here.")));
    if (model.canAddVoice())
        layout->addWidget(flatButton(QStringLiteral("mic"), QStringLiteral("Voice"), QStringLiteral("space"),
                                     AfterChoice::voice,
                                     QStringLiteral("Say something about it. Your words go in under the capture, in "
                                                    "the same message.")));
    if (model.canStack())
        layout->addWidget(flatButton(QStringLiteral("plus.square.on.square"), QStringLiteral("Another capture"),
                                     QStringLiteral("+"), AfterChoice::stack,
                                     QStringLiteral("Keep this one and pick the next thing. They all go in one "
                                                    "message.")));
    layout->addStretch(1);
    return row;
}

QWidget* AfterCaptureView::promptRow()
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(rowLabel(QStringLiteral("Prompt")));
    prompt = new BarDropdown(promptFace(*data.model), services.screens,
                             [this, weak = data.model->weak_from_this()](std::optional<QRectF> anchor) {
                                 const auto alive = weak.lock();
                                 if (!alive)
                                     return;
                                 openBarList(services.list, promptRows(*alive), anchor, window(),
                                             services.screens.mouseLocation());
                             });
    tip(prompt, QStringLiteral("Adds one of your prompts under the capture, in the same message. 1 to 9 pick one too."),
        services.tips);
    layout->addWidget(prompt);
    layout->addSpacing(8);
    layout->addStretch(1);
    layout->addWidget(
        new KeyHints({{{barPromptHintKey(int(data.model->promptTitles().size()))}, QStringLiteral("pick")}}));
    return row;
}

QWidget* AfterCaptureView::buttonRow()
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* cancel = new CancelKey(QStringLiteral("Cancel"), [this] { report(AfterChoice::cancel); });
    layout->addWidget(cancel);
    choiceButtons.insert(AfterChoice::cancel, cancel);
    if (data.onSave) {
        if (saving.showsButton()) {
            const QColor soft = Paint::mutedInk.in(services.scheme);
            auto* label = new QWidget;
            auto* labelLayout = new QHBoxLayout(label);
            labelLayout->setContentsMargins(9, 6, 9, 6);
            labelLayout->setSpacing(5);
            labelLayout->addWidget(new SymbolMark(QStringLiteral("bolt"), 11, soft));
            labelLayout->addWidget(plainLabel(localizedText(QStringLiteral("Save as workflow")),
                                              systemFont(12, QFont::Medium), soft, LabelClicks::passThrough));
            auto* button = new StyledButton(FlatButton{Paint::surface, Paint::raised}, label);
            button->setAccessibleName(localizedText(QStringLiteral("Save as workflow")));
            tip(button,
                QStringLiteral("Keep this capture, the place and the prompt as one of your workflows. Then one number "
                               "in the Send list, or a shortcut, does all of it."),
                services.tips);
            connect(button, &QAbstractButton::clicked, this, &AfterCaptureView::saveAsWorkflow, Qt::QueuedConnection);
            saveControl = button;
            layout->addWidget(button);
        } else {
            layout->addWidget(plainLabel(saving.text(), systemFont(12), Paint::mutedInk.in(services.scheme),
                                         LabelClicks::passThrough));
        }
    }
    layout->addSpacing(8);
    layout->addStretch(1);
    if (sections().copyOnly)
        layout->addWidget(flatButton(QStringLiteral("doc.on.clipboard"), QStringLiteral("Copy only"),
                                     QStringLiteral("C"), AfterChoice::copy,
                                     QStringLiteral("Put it on the clipboard and paste it yourself. Nothing is pasted "
                                                    "for you.")));

    auto* sendLabel = new QWidget;
    auto* sendLayout = new QHBoxLayout(sendLabel);
    sendLayout->setContentsMargins(0, 0, 0, 0);
    sendLayout->setSpacing(6);
    sendLayout->addStretch(1);
    const QColor litInk = Paint::litInk.value();
    const QFont titleFont = systemFont(13, QFont::Medium);
    sendLayout->addWidget(plainLabel(sendTitle(), titleFont, litInk, LabelClicks::passThrough));
    sendLayout->addWidget(
        plainLabel(*Shortcut::specialKeyName(listKeys::returnKey), systemFont(11), litInk, LabelClicks::passThrough));
    sendLayout->addStretch(1);
    auto* send = new StyledButton(ActionButton{false, 96, 0}, sendLabel);
    send->setAccessibleName(sendTitle());
    tip(send, barSendTip(services.preferences.afterPaste(), data.model->stackCount()), services.tips);
    connect(send, &QAbstractButton::clicked, this, [this] { report(AfterChoice::send); });
    choiceButtons.insert(AfterChoice::send, send);
    layout->addWidget(send);
    return row;
}

} // namespace quorvel
