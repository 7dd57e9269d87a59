#include "hub/home/history_list_view.h"

#include "hub/home/history_row_text.h"
#include "hub/home/thumbnail_cache.h"
#include "hub/hub_symbols.h"
#include "model/localized_text.h"
#include "panels/agent_icon.h"
#include "panels/controls/styled_button.h"
#include "panels/paint.h"
#include "panels/rounded.h"
#include "panels/typeface.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace quorvel {

namespace {

constexpr int sectionGap = 20;
constexpr int titleHeight = 15;
constexpr int titleGap = 8;
constexpr int padding = 14;
constexpr int spacing = 14;
constexpr int timeWidth = 66;
constexpr QSize thumbnailSize{40, 28};
constexpr int iconSize = 16;
constexpr int buttonSpacing = 10;

// The picture of the delete button.
class TrashSymbol final : public QWidget {
public:
    TrashSymbol()
    {
        setFixedSize(16, 16);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    QSize sizeHint() const override { return {16, 16}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        drawHubSymbol(painter, u"trash", rect(), 14, Paint::mutedInk.in(this));
    }
};

StyledButton* makeButton(QWidget* parent, StyledButton* button)
{
    button->setParent(parent);
    button->hide();
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

} // namespace

HistoryListView::HistoryListView(ThumbnailCache& thumbnails, Hooks hooks, QWidget* parent)
    : QWidget(parent)
    , thumbnails(thumbnails)
    , hooks(std::move(hooks))
    , copyButtonWidget(makeButton(this, new StyledButton(TextOnlyButton{}, localizedText(QStringLiteral("Copy")))))
    , sendAgainButtonWidget(
          makeButton(this, new StyledButton(TextOnlyButton{}, localizedText(QStringLiteral("Send again")))))
    , deleteButtonWidget(makeButton(this, new StyledButton(TextOnlyButton{}, new TrashSymbol)))
{
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    deleteButtonWidget->setAccessibleName(localizedText(QStringLiteral("Delete")));
    deleteButtonWidget->setToolTip(localizedText(QStringLiteral("Delete")));
    const auto act = [this](const std::function<void(const HistoryEntry&)>& action) {
        return [this, &action] {
            if (const auto entry = hoveredEntry(); entry && action)
                action(*entry);
        };
    };
    connect(copyButtonWidget, &QAbstractButton::clicked, this, act(this->hooks.copy));
    connect(sendAgainButtonWidget, &QAbstractButton::clicked, this, act(this->hooks.sendAgain));
    connect(deleteButtonWidget, &QAbstractButton::clicked, this, act(this->hooks.remove));
    // A picture that arrives is drawn in the rows that show it.
    connect(&thumbnails, &ThumbnailCache::loaded, this, [this](const QString& path, const QImage& image) {
        if (image.isNull())
            return;
        for (const Row& row : std::as_const(rows))
            if (row.entry.path == path)
                update(QRect(0, row.rect.top(), width(), rowHeight));
    });
}

void HistoryListView::setSections(const QList<DaySection>& daySections)
{
    const std::optional<HistoryEntry> wasHovered = hoveredEntry();
    sections.clear();
    rows.clear();
    int y = 0;
    for (const DaySection& day : daySections) {
        if (!sections.isEmpty())
            y += sectionGap;
        Section section{day.title, QRect(0, y, 0, titleHeight), {}};
        y += titleHeight + titleGap;
        const int cardTop = y;
        for (qsizetype i = 0; i < day.entries.size(); ++i) {
            const bool last = i == day.entries.size() - 1;
            rows.append({day.entries[i], QRect(0, y, 0, rowHeight), last, {}, {}, {}});
            y += rowHeight + (last ? 0 : 1);
        }
        section.card = QRect(0, cardTop, 0, y - cardTop);
        sections.append(section);
    }
    setFixedHeight(y);
    hovered = -1;
    if (wasHovered)
        for (qsizetype i = 0; i < rows.size(); ++i)
            if (rows[i].entry.id == wasHovered->id)
                hovered = int(i);
    placeButtons();
    update();
}

std::optional<HistoryEntry> HistoryListView::hoveredEntry() const
{
    if (hovered < 0 || hovered >= rows.size())
        return std::nullopt;
    return rows[hovered].entry;
}

QRect HistoryListView::rowRect(const QUuid& id) const
{
    for (const Row& row : rows)
        if (row.entry.id == id)
            return QRect(0, row.rect.top(), width(), rowHeight);
    return {};
}

void HistoryListView::mouseMoveEvent(QMouseEvent* event)
{
    const int y = event->position().toPoint().y();
    int found = -1;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (y >= rows[i].rect.top() && y < rows[i].rect.top() + rowHeight) {
            found = int(i);
            break;
        }
    }
    hover(found);
    QWidget::mouseMoveEvent(event);
}

void HistoryListView::leaveEvent(QEvent* event)
{
    // The pointer moving onto a row's own button stays over the row.
    const QPoint inside = mapFromGlobal(QCursor::pos());
    if (!rect().contains(inside))
        hover(-1);
    QWidget::leaveEvent(event);
}

void HistoryListView::hover(int row)
{
    if (row == hovered)
        return;
    const int before = hovered;
    hovered = row;
    for (const int changed : {before, row})
        if (changed >= 0 && changed < rows.size())
            update(QRect(0, rows[changed].rect.top(), width(), rowHeight));
    placeButtons();
}

void HistoryListView::placeButtons()
{
    const std::optional<HistoryEntry> entry = hoveredEntry();
    // Whether the entry can go again is read from disk only for the row under the pointer.
    const bool resendable = entry && entry->isResendable();
    copyButtonWidget->setVisible(resendable);
    sendAgainButtonWidget->setVisible(resendable);
    deleteButtonWidget->setVisible(entry.has_value());
    if (!entry)
        return;
    const QRect row(0, rows[hovered].rect.top(), width(), rowHeight);
    int right = row.right() - padding + 1;
    for (StyledButton* button : {deleteButtonWidget, sendAgainButtonWidget, copyButtonWidget}) {
        if (!button->isVisible())
            continue;
        const QSize size = button->sizeHint();
        button->setGeometry(right - size.width(), row.center().y() - size.height() / 2 + 1, size.width(),
                            size.height());
        right -= size.width() + buttonSpacing;
    }
}

QPixmap HistoryListView::iconFor(const QString& appName)
{
    if (const auto found = icons.constFind(appName); found != icons.constEnd())
        return *found;
    QPixmap icon;
    if (hooks.appIcon)
        if (const QImage image = hooks.appIcon(appName); !image.isNull())
            icon = QPixmap::fromImage(image.scaled(iconSize * devicePixelRatio(), iconSize * devicePixelRatio(),
                                                   Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    icon.setDevicePixelRatio(devicePixelRatio());
    icons.insert(appName, icon);
    return icon;
}

void HistoryListView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect exposed = event->rect();
    const QColor line = Paint::line.in(this);
    painter.setFont(systemFont(11, QFont::Medium));
    for (const Section& section : std::as_const(sections)) {
        const QRect title(0, section.titleRect.top(), width(), titleHeight);
        const QRect card(0, section.card.top(), width(), section.card.height());
        if (!exposed.intersects(title.united(card)))
            continue;
        painter.setPen(Paint::mutedInk.in(this));
        painter.drawText(title, Qt::AlignLeft | Qt::AlignVCenter, section.title);
        strokeInside(painter, card, 8, 1, line);
    }
    for (const Row& row : std::as_const(rows)) {
        const QRect area(0, row.rect.top(), width(), rowHeight + 1);
        if (area.intersects(exposed))
            paintRow(painter, row);
    }
}

void HistoryListView::paintRow(QPainter& painter, const Row& row)
{
    const QRect area(0, row.rect.top(), width(), rowHeight);
    const HistoryEntry& entry = row.entry;
    if (!row.time) {
        row.time = historyRowTime(entry);
        row.title = historyRowTitle(entry);
        row.trailing = historyRowTrailingLine(entry);
    }
    const QColor ink = Paint::ink.in(this);
    const QColor muted = Paint::mutedInk.in(this);
    if (!row.lastOfSection)
        painter.fillRect(QRect(1, area.bottom() + 1, width() - 2, 1), Paint::line.in(this));

    int x = padding;
    painter.setFont(systemFont(12));
    painter.setPen(muted);
    painter.drawText(QRect(x, area.top(), timeWidth, rowHeight), Qt::AlignLeft | Qt::AlignVCenter, *row.time);
    x += timeWidth + spacing;

    if (entry.kind == QLatin1String("Screenshot") && entry.path) {
        if (const auto picture = thumbnails.thumbnail(*entry.path)) {
            const QRect frame(QPoint(x, area.center().y() - thumbnailSize.height() / 2 + 1), thumbnailSize);
            QSizeF covering = QSizeF(picture->size()).scaled(frame.size(), Qt::KeepAspectRatioByExpanding);
            QRectF target(QPointF(), covering);
            target.moveCenter(QRectF(frame).center());
            painter.save();
            QPainterPath clip;
            clip.addRoundedRect(frame, 4, 4);
            painter.setClipPath(clip);
            painter.drawImage(target, *picture);
            painter.restore();
            x += thumbnailSize.width() + spacing;
        }
    }

    int right = area.right() - padding + 1;
    if (hovered >= 0 && rows[hovered].entry.id == entry.id) {
        // The buttons stand where the trailing line was.
        for (const StyledButton* button : {copyButtonWidget, sendAgainButtonWidget, deleteButtonWidget})
            if (button->isVisible())
                right = qMin(right, button->x() - spacing);
    } else {
        painter.setFont(systemFont(12));
        const QFontMetrics metrics(painter.font());
        // A pixel more than the text needs: at its exact width, rounding may cut it short.
        const int lineWidth = qMin(metrics.horizontalAdvance(*row.trailing) + 1, width() / 3);
        const QString trailing = metrics.elidedText(*row.trailing, Qt::ElideRight, lineWidth);
        painter.setPen(muted);
        painter.drawText(QRect(right - lineWidth, area.top(), lineWidth, rowHeight), Qt::AlignRight | Qt::AlignVCenter,
                         trailing);
        right -= lineWidth;
        if (entry.target) {
            if (const QPixmap icon = iconFor(*entry.target); !icon.isNull()) {
                right -= 5 + iconSize;
                painter.drawPixmap(QRect(right, area.center().y() - iconSize / 2 + 1, iconSize, iconSize), icon);
            }
        }
        right -= spacing;
    }

    painter.setFont(systemFont(13));
    painter.setPen(ink);
    const QFontMetrics metrics(painter.font());
    const int titleWidth = qMax(0, right - x);
    painter.drawText(QRect(x, area.top(), titleWidth + 1, rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(*row.title, Qt::ElideRight, titleWidth));
}

} // namespace quorvel
