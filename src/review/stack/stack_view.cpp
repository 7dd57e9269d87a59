#include "review/stack/stack_view.h"

#include "input/hotkey_center.h"
#include "model/localized_text.h"
#include "model/settings/preferences.h"
#include "model/shortcut.h"
#include "panels/controls/close_button.h"
#include "panels/controls/key_hints.h"
#include "panels/controls/styled_button.h"
#include "panels/paint.h"
#include "panels/panel/tip_center.h"
#include "panels/plain_label.h"
#include "panels/typeface.h"
#include "review/stack/stack_model.h"
#include "sendlist/bar/bar_content.h"
#include "sendlist/list_symbols.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTextOption>
#include <QVBoxLayout>

namespace quorvel {

namespace {

constexpr QSize chipSize(52, 38);
constexpr qreal chipRadius = 5;

void clearLayout(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QLayout* inner = item->layout())
            clearLayout(inner);
        delete item->widget();
        delete item;
    }
}

class ChipWidget final : public QWidget {
public:
    ChipWidget(StackChip chip, ColorScheme scheme)
        : chip(std::move(chip))
        , scheme(scheme)
    {
        setFixedSize(chipSize);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
        const QRectF box(rect());
        QPainterPath shape;
        shape.addRoundedRect(box, chipRadius, chipRadius);
        switch (chip.kind) {
        case StackChip::Kind::picture: {
            painter.save();
            painter.setClipPath(shape);
            // Fills the chip, its proportions kept, cut around the centre.
            const QSizeF filled = QSizeF(chip.picture.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
            painter.drawImage(QRectF(box.center() - QPointF(filled.width(), filled.height()) / 2, filled),
                              chip.picture);
            painter.restore();
            QPainterPath edge;
            edge.addRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), chipRadius, chipRadius);
            painter.setPen(QPen(Paint::line.in(scheme), 1));
            painter.drawPath(edge);
            break;
        }
        case StackChip::Kind::symbol: {
            painter.fillPath(shape, Paint::raised.in(scheme));
            const QColor soft = Paint::mutedInk.in(scheme);
            const QFont word = systemFont(9, QFont::Medium);
            const qreal wordHeight = QFontMetricsF(word).height();
            const qreal top = (box.height() - 13 - 2 - wordHeight) / 2;
            drawListSymbol(painter, chip.symbol, QRectF(0, top, box.width(), 13), 13, soft);
            painter.setFont(word);
            painter.setPen(soft);
            painter.drawText(QRectF(0, top + 15, box.width(), wordHeight), Qt::AlignCenter, chip.word);
            break;
        }
        case StackChip::Kind::text: {
            painter.fillPath(shape, Paint::raised.in(scheme));
            const QFont font = systemFont(9);
            painter.setFont(font);
            painter.setPen(Paint::ink.in(scheme));
            const QRectF area = box.adjusted(4, 4, -4, -4);
            // At most three lines, the last cut off.
            const QFontMetricsF metrics(font);
            const int lines = std::max(1, std::min(3, int(area.height() / metrics.lineSpacing())));
            QTextOption option(Qt::AlignLeft | Qt::AlignTop);
            option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            painter.drawText(QRectF(area.topLeft(), QSizeF(area.width(), lines * metrics.lineSpacing())),
                             chip.text.simplified(), option);
            break;
        }
        }
    }

private:
    StackChip chip;
    ColorScheme scheme;
};

} // namespace

StackView::StackView(Fields fields, Services services, QWidget* parent)
    : QWidget(parent)
    , data(std::move(fields))
    , services(std::move(services))
{
    const ColorScheme scheme = this->services.scheme;
    setFixedWidth(contentWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(
        plainLabel(localizedText(QStringLiteral("Waiting to send")), Typeface::panelTitle(), Paint::ink.in(scheme)));
    count = plainLabel({}, systemFont(12, QFont::Medium), Paint::mutedInk.in(scheme));
    header->addWidget(count);
    header->addStretch(1);
    auto* clearButton = new StyledButton(QuietButton{}, localizedText(QStringLiteral("Clear")));
    tip(clearButton, QStringLiteral("Throw away everything waiting. Nothing is sent."), this->services.tips);
    connect(clearButton, &QAbstractButton::clicked, this, [this] {
        if (data.onClear)
            data.onClear();
    });
    clear = clearButton;
    header->addWidget(clearButton);
    header->addWidget(new CloseButton(
        QStringLiteral("Hide this. Everything keeps waiting until you send or clear it."),
        [this] {
            if (data.onHide)
                data.onHide();
        },
        this->services.tips));
    column->addLayout(header);

    chipRow = new QWidget;
    auto* chipLayout = new QHBoxLayout(chipRow);
    chipLayout->setContentsMargins(0, 0, 0, 0);
    chipLayout->setSpacing(6);
    column->addWidget(chipRow);

    footer = new QWidget;
    auto* footerLayout = new QHBoxLayout(footer);
    footerLayout->setContentsMargins(0, 0, 0, 0);
    footerLayout->setSpacing(8);
    column->addWidget(footer);

    rebuildChips();
    rebuildFooter();
    connect(&data.model, &StackModel::itemsChanged, this, &StackView::rebuildChips);
    connect(&this->services.center, &HotkeyCenter::shortcutsChanged, this, &StackView::rebuildFooter);
    connect(&this->services.preferences, &Preferences::afterPasteChanged, this, &StackView::rebuildFooter);
}

QString StackView::countText() const
{
    return stackCountText(int(data.model.items().size()));
}

QString StackView::shortcutText() const
{
    const QMap<AppAction, Shortcut> shortcuts = services.center.shortcuts();
    const auto found = shortcuts.constFind(AppAction::palette);
    return stackShortcutText(found == shortcuts.cend() ? std::nullopt : std::optional(*found), services.layout);
}

std::optional<QString> StackView::overflowText() const
{
    return stackOverflowText(int(data.model.items().size()));
}

void StackView::rebuildChips()
{
    count->setText(countText());
    shownChips = stackChips(data.model.items(), services.chips);
    auto* layout = static_cast<QHBoxLayout*>(chipRow->layout());
    clearLayout(layout);
    for (const StackChip& chip : shownChips)
        layout->addWidget(new ChipWidget(chip, services.scheme));
    if (const std::optional<QString> more = overflowText()) {
        QLabel* label = plainLabel(*more, systemFont(12, QFont::DemiBold), Paint::mutedInk.in(services.scheme));
        label->setFixedWidth(30);
        layout->addWidget(label);
    }
    layout->addStretch(1);
}

void StackView::rebuildFooter()
{
    auto* layout = static_cast<QHBoxLayout*>(footer->layout());
    clearLayout(layout);
    // The two hints stand one above the other: a shortcut written out in full leaves no
    // room for both beside the button.
    auto* hints = new QVBoxLayout;
    hints->setSpacing(4);
    hints->addWidget(new KeyHints({{{shortcutText()}, QStringLiteral("add more")}}));
    hints->addWidget(
        new KeyHints({{{*Shortcut::specialKeyName(listKeys::returnKey)}, QStringLiteral("in the list: send all")}}));
    layout->addLayout(hints);
    layout->addSpacing(8);
    layout->addStretch(1);
    auto* sendButton = new StyledButton(ActionButton{}, localizedText(QStringLiteral("Send all")));
    // The words of the bar's Send button while items wait.
    tip(sendButton, barSendTip(services.preferences.afterPaste(), 1), services.tips);
    connect(sendButton, &QAbstractButton::clicked, this, [this] {
        if (data.onSend)
            data.onSend();
    });
    send = sendButton;
    layout->addWidget(sendButton);
}

} // namespace quorvel
