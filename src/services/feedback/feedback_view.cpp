#include "services/feedback/feedback_view.h"

#include "model/localized_text.h"
#include "panels/controls/quiet_scroll_bar.h"
#include "panels/controls/styled_button.h"
#include "panels/controls/switch_row.h"
#include "panels/paint.h"
#include "panels/typeface.h"
#include "services/feedback/feedback_model.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quorvel {

namespace {

constexpr int spacing = 16;
constexpr QMargins insets(28, 44, 28, 24);
constexpr int messageHeight = 150;
constexpr int detailsHeight = 170;

void paintText(QWidget* widget, const PaintColor& color, ColorScheme scheme)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color.in(scheme));
    palette.setColor(QPalette::Text, color.in(scheme));
    widget->setPalette(palette);
}

QLabel* label(const QString& text, const QFont& font, const PaintColor& color, ColorScheme scheme)
{
    auto* label = new QLabel(text);
    label->setFont(font);
    label->setWordWrap(true);
    paintText(label, color, scheme);
    return label;
}

// A box in the field colour with a thin outline, around a text area.
class FieldBox : public QWidget {
public:
    explicit FieldBox(QWidget* content)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(1, 1, 1, 1);
        layout->addWidget(content);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(QPen(Paint::line.in(this), 1));
        painter.setBrush(Paint::surface.in(this));
        painter.drawRoundedRect(frame, 8, 8);
    }
};

// One kind's capsule: filled and outlined in ink while chosen.
class KindButton : public QAbstractButton {
public:
    explicit KindButton(const QString& title)
    {
        setText(title);
        setCheckable(true);
        setAutoExclusive(true);
        setFont(systemFont(13, QFont::Medium));
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(title);
    }

    QSize sizeHint() const override
    {
        const QSize label = fontMetrics().size(Qt::TextSingleLine, text());
        return {label.width() + 24, label.height() + 12};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal edge = isChecked() ? 1.5 : 1;
        const QRectF capsule = QRectF(rect()).adjusted(edge / 2, edge / 2, -edge / 2, -edge / 2);
        painter.setPen(QPen(isChecked() ? Paint::ink.in(this) : Paint::line.in(this), edge));
        painter.setBrush(isChecked() ? QBrush(Paint::highlight.in(this)) : Qt::NoBrush);
        painter.drawRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
        painter.setPen(Paint::ink.in(this));
        painter.setFont(font());
        painter.drawText(rect(), Qt::AlignCenter, text());
    }
};

// The area draws on the box around it: no frame and no fill of its own.
void clearBackground(QWidget* area, ColorScheme scheme)
{
    QPalette palette = area->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Window, Qt::transparent);
    palette.setColor(QPalette::Text, Paint::ink.in(scheme));
    palette.setColor(QPalette::WindowText, Paint::ink.in(scheme));
    palette.setColor(QPalette::PlaceholderText, Paint::mutedInk.in(scheme));
    area->setPalette(palette);
}

} // namespace

FeedbackView::FeedbackView(std::shared_ptr<FeedbackModel> sharedModel, Setup setup, QWidget* parent)
    : QWidget(parent)
    , model(std::move(sharedModel))
    , setup(std::move(setup))
{
    const ColorScheme scheme = this->setup.scheme;
    setAppearance(this, scheme);
    setWindowTitle(localizedText(QStringLiteral("Send feedback")));
    setFixedWidth(formWidth);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(insets);
    column->setSpacing(spacing);

    column->addWidget(
        label(localizedText(QStringLiteral("Tell us what's going on")), serifFont(28), Paint::ink, scheme));

    auto* kinds = new QHBoxLayout;
    kinds->setContentsMargins(2, 0, 2, 0);
    kinds->setSpacing(6);
    for (const auto kind : feedback::allKinds) {
        auto* button = new KindButton(feedback::title(kind));
        connect(button, &QAbstractButton::clicked, this, [this, kind] { model->setKind(kind); });
        kindButtons.insert(kind, button);
        kinds->addWidget(button);
    }
    kinds->addStretch();
    column->addLayout(kinds);

    message = new QPlainTextEdit;
    message->setFont(systemFont(14));
    message->setFrameShape(QFrame::NoFrame);
    message->viewport()->setAutoFillBackground(false);
    message->document()->setDocumentMargin(8);
    clearBackground(message, scheme);
    message->setMinimumHeight(messageHeight - 2);
    message->setTabChangesFocus(true);
    connect(message, &QPlainTextEdit::textChanged, this, [this] { model->setText(message->toPlainText()); });
    column->addWidget(new FieldBox(message));

    auto* emailColumn = new QVBoxLayout;
    emailColumn->setSpacing(4);
    emailColumn->addWidget(label(localizedText(QStringLiteral("Your email, so we can reply")),
                                 systemFont(12, QFont::Medium), Paint::mutedInk, scheme));
    email = new QLineEdit(model->email());
    email->setPlaceholderText(localizedText(QStringLiteral("Optional")));
    email->setFont(systemFont(13));
    email->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    connect(email, &QLineEdit::textEdited, this, [this](const QString& text) { model->setEmail(text); });
    emailColumn->addWidget(email);
    column->addLayout(emailColumn);

    auto* detailsColumn = new QVBoxLayout;
    detailsColumn->setSpacing(6);
    auto* switchLabel = new QWidget;
    auto* switchLines = new QVBoxLayout(switchLabel);
    switchLines->setContentsMargins(0, 0, 0, 0);
    switchLines->setSpacing(1);
    switchLines->addWidget(
        label(localizedText(QStringLiteral("Attach details that help us fix it")), systemFont(14), Paint::ink, scheme));
    switchLines->addWidget(label(localizedText(QStringLiteral("Versions, permissions, settings, your last sends "
                                                              "without what was in them, and Quorvel's recent log.")),
                                 systemFont(12), Paint::mutedInk, scheme));
    // Wide enough that the explanation wraps beside the switch, not in a narrow column.
    switchLabel->setMinimumWidth(formWidth - insets.left() - insets.right() - 76);
    attach = new SwitchRow(switchLabel);
    attach->setAccessibleName(localizedText(QStringLiteral("Attach details that help us fix it")));
    connect(attach, &QAbstractButton::toggled, this, [this](bool on) { model->setIncludeDetails(on); });
    detailsColumn->addWidget(attach);
    toggleDetails = new StyledButton(TextOnlyButton{});
    connect(toggleDetails, &QAbstractButton::clicked, this, [this] { model->setShowDetails(!model->showDetails()); });
    detailsColumn->addWidget(toggleDetails, 0, Qt::AlignLeft);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(11);
    details = new QLabel(model->details());
    details->setFont(mono);
    details->setWordWrap(true);
    details->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    details->setMargin(10);
    details->setTextFormat(Qt::PlainText);
    details->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    detailsScroller = new QScrollArea;
    detailsScroller->setFrameShape(QFrame::NoFrame);
    detailsScroller->setWidgetResizable(true);
    detailsScroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    detailsScroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    detailsScroller->viewport()->setAutoFillBackground(false);
    detailsScroller->setWidget(details);
    details->setAutoFillBackground(false);
    clearBackground(detailsScroller, scheme);
    clearBackground(details, scheme);
    detailsArea = new FieldBox(detailsScroller);
    detailsArea->setFixedHeight(detailsHeight);
    detailsColumn->addWidget(detailsArea);
    column->addLayout(detailsColumn);
    useQuietScrollBar(*detailsScroller); // now that it lies in the window and has its look

    failure = new QWidget;
    auto* failureLine = new QHBoxLayout(failure);
    failureLine->setContentsMargins(0, 0, 0, 0);
    failureLabel = label(this->setup.canSendReports
                             ? localizedText(QStringLiteral("Couldn't send. Check your connection and try again."))
                             : localizedText(QStringLiteral("This copy of Quorvel can't send reports.")),
                         systemFont(12), Paint::signal, scheme);
    failureLine->addWidget(failureLabel, 1, Qt::AlignBaseline);
    mail = new StyledButton(TextOnlyButton{}, localizedText(QStringLiteral("Email it instead")));
    mail->setVisible(!this->setup.supportAddress.isEmpty());
    connect(mail, &QAbstractButton::clicked, this, &FeedbackView::mailRequested);
    failureLine->addWidget(mail, 0, Qt::AlignBaseline);
    column->addWidget(failure);

    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(8);
    if (!this->setup.supportAddress.isEmpty()) {
        auto* goesTo = label(localizedFormat(QStringLiteral("Goes to %@."), {this->setup.supportAddress}),
                             systemFont(12), Paint::mutedInk, scheme);
        goesTo->setWordWrap(false);
        bottom->addWidget(goesTo);
    }
    bottom->addStretch();
    cancel = new StyledButton(QuietButton{}, localizedText(QStringLiteral("Cancel")));
    connect(cancel, &QAbstractButton::clicked, this, &FeedbackView::cancelRequested);
    bottom->addWidget(cancel);
    send = new StyledButton(ActionButton{});
    connect(send, &QAbstractButton::clicked, this, &FeedbackView::sendRequested);
    bottom->addWidget(send);
    column->addLayout(bottom);

    connect(model.get(), &FeedbackModel::changed, this, &FeedbackView::refresh);
    refresh();
}

void FeedbackView::refresh()
{
    kindButtons.value(model->kind())->setChecked(true);
    message->setPlaceholderText(feedback::prompt(model->kind()));
    if (message->toPlainText() != model->text())
        message->setPlainText(model->text());
    if (email->text() != model->email())
        email->setText(model->email());
    attach->setChecked(model->includeDetails());
    toggleDetails->setText(model->showDetails() ? localizedText(QStringLiteral("Hide what's included"))
                                                : localizedText(QStringLiteral("See what's included")));
    detailsArea->setVisible(model->showDetails());
    failure->setVisible(model->failed());
    send->setText(model->sending() ? localizedText(QStringLiteral("Sending…")) : localizedText(QStringLiteral("Send")));
    send->setEnabled(model->canSend());
    toggleDetails->updateGeometry();
    send->updateGeometry();
    fitHeight();
}

void FeedbackView::fitHeight()
{
    // Always the same width; as tall as what shows now.
    auto* column = layout();
    column->invalidate();
    setFixedHeight(column->hasHeightForWidth() ? column->totalHeightForWidth(formWidth)
                                               : column->totalSizeHint().height());
}

void FeedbackView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Paint::raised.in(setup.scheme));
}

void FeedbackView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        Q_EMIT cancelRequested();
        return;
    }
    QWidget::keyPressEvent(event);
}

void FeedbackView::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    Q_EMIT closed();
}

} // namespace quorvel
