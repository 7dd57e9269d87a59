#pragma once

#include "hub/home/history_sections.h"

#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <functional>
#include <optional>

namespace quorvel {

class StyledButton;
class ThumbnailCache;

// The history's day sections: each a title over a card of rows. A row shows the time of
// the send, the screenshot's small picture once it is loaded, a title and where the send
// went; under the pointer the row offers "Copy" and "Send again" (while something of it is
// left to send) and the delete button instead. Rows are drawn, not made of widgets, so
// hundreds of them lay out and filter at once; pictures are asked for only as rows show.
class HistoryListView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int rowHeight = 44;

    struct Hooks {
        std::function<void(const HistoryEntry&)> copy;
        std::function<void(const HistoryEntry&)> sendAgain;
        std::function<void(const HistoryEntry&)> remove;
        // The icon of the application a send went to, by its name; null when unknown.
        std::function<QImage(const QString& appName)> appIcon;
    };

    HistoryListView(ThumbnailCache& thumbnails, Hooks hooks, QWidget* parent = nullptr);

    void setSections(const QList<DaySection>& sections);

    // The entry under the pointer, whose buttons show; none while the pointer is away.
    std::optional<HistoryEntry> hoveredEntry() const;
    // Where the row of the entry lies; empty when it is not listed.
    QRect rowRect(const QUuid& id) const;
    StyledButton* copyButton() const { return copyButtonWidget; }
    StyledButton* sendAgainButton() const { return sendAgainButtonWidget; }
    StyledButton* deleteButton() const { return deleteButtonWidget; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    struct Row {
        HistoryEntry entry;
        QRect rect;
        bool lastOfSection = false;
        // Made when the row is first drawn.
        mutable std::optional<QString> time, title, trailing;
    };
    struct Section {
        QString title;
        QRect titleRect;
        QRect card;
    };

    void hover(int row);
    void placeButtons();
    void paintRow(QPainter& painter, const Row& row);
    QPixmap iconFor(const QString& appName);

    ThumbnailCache& thumbnails;
    Hooks hooks;
    QList<Section> sections;
    QList<Row> rows;
    int hovered = -1;
    QHash<QString, QPixmap> icons;
    StyledButton* copyButtonWidget;
    StyledButton* sendAgainButtonWidget;
    StyledButton* deleteButtonWidget;
};

} // namespace quorvel
