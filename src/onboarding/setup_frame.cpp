#include "onboarding/setup_frame.h"

#include "model/localized_text.h"
#include "model/settings/look_choices.h"
#include "onboarding/onboarding_model.h"
#include "onboarding/setup_style.h"
#include "panels/controls/styled_button.h"
#include "panels/headline.h"
#include "panels/rounded.h"
#include "panels/typeface.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace quorvel {

namespace {

constexpr qreal headlineSize = 40;
constexpr int logoHeight = 30;

// The application's mark and name, as the top of every step.
class Logo final : public QWidget {
public:
    explicit Logo(QWidget* parent = nullptr)
        : QWidget(parent)
    {
        setAccessibleName(QStringLiteral("Quorvel"));
        setFixedHeight(logoHeight);
        if (const auto icon = image(AppIcon::classic))
            mark = icon->pixmap(QSize(logoHeight, logoHeight), devicePixelRatioF());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.drawPixmap(QRect(0, 0, logoHeight, logoHeight), mark);
        painter.setFont(serifFont(21));
        painter.setPen(setupColor::ink());
        painter.drawText(QRectF(logoHeight + 9, 0, width() - logoHeight - 9, logoHeight), Qt::AlignVCenter,
                         QStringLiteral("Quorvel"));
    }

private:
    QPixmap mark;
};

// Shows its one child from the top at its natural height and cuts off what does not fit,
// so that long content never pushes the buttons out of the window.
class ClipArea final : public QWidget {
public:
    explicit ClipArea(QWidget* content, QWidget* parent = nullptr)
        : QWidget(parent)
        , content(content)
    {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
        setMinimumHeight(0);
        if (content)
            content->setParent(this);
    }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        if (!content)
            return;
        const int natural =
            content->hasHeightForWidth() ? content->heightForWidth(width()) : content->sizeHint().height();
        // Content that asks to grow gets the whole height when it is shorter.
        const bool grows = content->sizePolicy().verticalPolicy() & QSizePolicy::ExpandFlag;
        content->setGeometry(0, 0, width(), std::max(grows ? height() : natural, natural));
    }

private:
    QWidget* content;
};

// The picture of a step, centred on a rounded field of colour.
class ArtPane final : public QWidget {
public:
    ArtPane(QColor field, QWidget* art, QWidget* parent = nullptr)
        : QWidget(parent)
        , field(field)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        // A picture that wants the whole pane gets it; any other is centred at its size.
        if (art)
            layout->addWidget(art, 0,
                              art->sizePolicy().horizontalPolicy() == QSizePolicy::Expanding ? Qt::Alignment()
                                                                                             : Qt::AlignCenter);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        fillRounded(painter, rect(), 10, field);
    }

private:
    QColor field;
};

} // namespace

ProgressRow progressRow(const QList<OnboardingStep>& visibleSteps, OnboardingStep current)
{
    ProgressRow row;
    row.position = int(std::max<qsizetype>(0, visibleSteps.indexOf(current)));
    for (int i = 0; i < visibleSteps.size(); ++i)
        row.capsules.append(
            {i == row.position ? ProgressRow::currentWidth : ProgressRow::otherWidth, i <= row.position});
    row.label = localizedFormat(QStringLiteral("Step %@ of %@"),
                                {QString::number(row.position + 1), QString::number(visibleSteps.size())});
    return row;
}

Progress::Progress(const OnboardingModel& model, QWidget* parent)
    : QWidget(parent)
    , model(model)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    refresh();
}

void Progress::refresh()
{
    shown = progressRow(model.visibleSteps(), model.step());
    setAccessibleName(shown.label);
    updateGeometry();
    update();
}

QSize Progress::sizeHint() const
{
    qreal width = 0;
    for (const auto& capsule : shown.capsules)
        width += capsule.width;
    width += ProgressRow::spacing * std::max<qsizetype>(0, shown.capsules.size() - 1);
    return {qCeil(width), qCeil(ProgressRow::height)};
}

void Progress::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    qreal x = 0;
    const qreal top = (height() - ProgressRow::height) / 2;
    for (const auto& capsule : shown.capsules) {
        fillRounded(painter, QRectF(x, top, capsule.width, ProgressRow::height), ProgressRow::height / 2,
                    capsule.reached ? setupColor::ink() : setupColor::ink(0.14));
        x += capsule.width + ProgressRow::spacing;
    }
}

BackStyleButton::BackStyleButton(const QString& title, bool trailing, QWidget* parent)
    : HoverButton(parent)
    , trailing(trailing)
{
    setText(title);
    setFont(systemFont(14, QFont::Medium));
    setCursor(Qt::PointingHandCursor);
}

QSize BackStyleButton::sizeHint() const
{
    const QFontMetricsF metrics(font());
    return {qCeil(metrics.horizontalAdvance(text()) + 2 * washReach), qCeil(metrics.height() + 12)};
}

void BackStyleButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool active = isEnabled() && (isHovered() || isDown());
    if (isEnabled() && (isDown() || isHovered()))
        fillRounded(painter, rect(), 7, setupColor::ink(isDown() ? 0.12 : 0.06));
    painter.setFont(font());
    painter.setPen(setupColor::ink(active ? 1 : 0.6));
    const QRectF text = rect().adjusted(washReach, 0, -washReach, 0);
    painter.drawText(text, (trailing ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, this->text());
}

Split::Split(OnboardingModel& model, Fields fields, QWidget* parent)
    : QWidget(parent)
    , model(model)
    , fields(std::move(fields))
{
    // Holds the focus when nothing inside it does, so that Return reaches it.
    setFocusPolicy(Qt::StrongFocus);
    auto* columns = new QHBoxLayout(this);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(0);

    auto* column = new QWidget;
    column->setFixedWidth(columnWidth);
    // The quiet buttons' wash reaches `washReach` past the column's edges while their text
    // lines up with the rest; everything else keeps to the edges.
    const int reach = int(BackStyleButton::washReach);
    auto* outer = new QVBoxLayout(column);
    outer->setContentsMargins(columnSide - reach, 0, columnSide - reach, columnBottom);
    outer->setSpacing(0);
    auto* stack = new QVBoxLayout;
    stack->setContentsMargins(reach, 0, reach, 0);
    stack->setSpacing(0);
    outer->addLayout(stack, 1);
    stack->addSpacing(38);
    stack->addWidget(new Logo);
    stack->addSpacing(26);
    auto* headline = new Headline(this->fields.titlePlain, this->fields.titleSelected, headlineSize,
                                  this->fields.titleAfter, setupColor::ruby());
    stack->addWidget(headline);
    stack->addSpacing(12);
    subtitle = new QLabel(this->fields.subtitle);
    subtitle->setWordWrap(true);
    subtitle->setFont(systemFont(15));
    QPalette subtitleColors = subtitle->palette();
    subtitleColors.setColor(QPalette::WindowText, setupColor::ink(0.7));
    subtitle->setPalette(subtitleColors);
    stack->addWidget(subtitle);
    stack->addSpacing(20);
    leftClip = new ClipArea(this->fields.left);
    stack->addWidget(leftClip, 1);
    stack->addSpacing(12);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    auto* backButton = new BackStyleButton(localizedText(QStringLiteral("Back")), false);
    backButton->setFixedWidth(backWidth + reach);
    QSizePolicy kept = backButton->sizePolicy();
    kept.setRetainSizeWhenHidden(true);
    backButton->setSizePolicy(kept);
    const bool first = model.step() == OnboardingStep::welcome;
    backButton->setVisible(!first);
    backButton->setEnabled(!first);
    connect(backButton, &QAbstractButton::clicked, this, [this] { this->model.back(); });
    back = backButton;
    buttons->addWidget(backButton, 0, Qt::AlignLeft);
    buttons->addStretch(1);
    progressRow = new Progress(model);
    buttons->addWidget(progressRow, 0, Qt::AlignVCenter);
    buttons->addStretch(1);

    primaryNext = new StyledButton(ActionButton{true, nextMinimumWidth, nextMinimumHeight}, this->fields.nextTitle);
    // The primary button stops at the column's edge.
    primaryPlace = new QWidget;
    auto* primaryRow = new QHBoxLayout(primaryPlace);
    primaryRow->setContentsMargins(0, 0, reach, 0);
    primaryRow->addWidget(primaryNext);
    quietNext = new BackStyleButton(this->fields.nextTitle, true);
    quietNext->setMinimumSize(nextMinimumWidth + reach, nextMinimumHeight);
    for (QAbstractButton* next : {static_cast<QAbstractButton*>(primaryNext), static_cast<QAbstractButton*>(quietNext)})
        connect(next, &QAbstractButton::clicked, this, &Split::pressNext);
    buttons->addWidget(primaryPlace, 0, Qt::AlignVCenter);
    buttons->addWidget(quietNext, 0, Qt::AlignVCenter);
    setNextQuiet(this->fields.nextQuiet);
    setNextEnabled(this->fields.nextEnabled);
    outer->addLayout(buttons);
    columns->addWidget(column);

    auto* artArea = new QVBoxLayout;
    artArea->setContentsMargins(artPadding, artPadding, artPadding, artPadding);
    artArea->addWidget(new ArtPane(this->fields.field, this->fields.art));
    columns->addLayout(artArea, 1);
}

QAbstractButton* Split::nextButton() const
{
    return fields.nextQuiet ? static_cast<QAbstractButton*>(quietNext) : static_cast<QAbstractButton*>(primaryNext);
}

void Split::setSubtitle(const QString& text)
{
    fields.subtitle = text;
    subtitle->setText(text);
}

void Split::setNextEnabled(bool enabled)
{
    fields.nextEnabled = enabled;
    primaryNext->setEnabled(enabled);
    quietNext->setEnabled(enabled);
}

void Split::setNextQuiet(bool quiet)
{
    fields.nextQuiet = quiet;
    primaryPlace->setVisible(!quiet);
    quietNext->setVisible(quiet);
}

void Split::setNextTitle(const QString& title)
{
    fields.nextTitle = title;
    primaryNext->setText(title);
    quietNext->setText(title);
}

void Split::pressNext()
{
    if (fields.nextAction)
        fields.nextAction();
    else
        model.next();
}

void Split::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return QWidget::keyPressEvent(event);
    // Only the primary next button is the window's default button.
    if (!fields.nextQuiet && fields.nextEnabled)
        primaryNext->click();
    event->accept();
}

} // namespace quorvel
