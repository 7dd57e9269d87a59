#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;

namespace quorvel {

// The measures of settings cards. A screen sets them once for every card beneath it.
struct SettingsGroupMetrics {
    qreal rowHeight = 0; // the least height of a row; 0 or less: rows size to their content
    qreal corner = 8; // the card's corner radius
    qreal rowInset = 16; // space left and right of each row's content

    bool operator==(const SettingsGroupMetrics&) const = default;
};

// Gives every card beneath `scope` these metrics; a scope nearer a card wins.
void setSettingsGroupMetrics(QWidget* scope, const SettingsGroupMetrics& metrics);
// The metrics of the nearest scope above `widget`, or the defaults.
SettingsGroupMetrics settingsGroupMetrics(const QWidget* widget);

// A card's rows stacked with a thin line between each two.
class RowsWithLines final : public QWidget {
    Q_OBJECT
public:
    explicit RowsWithLines(QWidget* parent = nullptr);

    void addRow(QWidget* row);
    void setMetrics(const SettingsGroupMetrics& metrics);
    const SettingsGroupMetrics& metrics() const { return current; }

    // The row frames in order: each holds one row, padded by the metrics.
    const QList<QWidget*>& rowFrames() const { return frames; }
    // Where the lines go: under every shown row but the last.
    QList<QRectF> lineRects() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void shape(QWidget* frame) const;

    SettingsGroupMetrics current;
    QList<QWidget*> frames;
};

// A settings card: a small title above, the rounded card of rows and a note below; the
// title and note are given in English and shown translated.
class SettingsGroup final : public QWidget {
    Q_OBJECT
public:
    explicit SettingsGroup(const std::optional<QString>& title = std::nullopt,
                           const std::optional<QString>& note = std::nullopt, QWidget* parent = nullptr);

    void addRow(QWidget* row);
    RowsWithLines* card() const { return rows; }
    QLabel* titleLabel() const { return title; }
    QLabel* noteLabel() const { return note; }
    const SettingsGroupMetrics& metrics() const { return rows->metrics(); }

    // Reads the metrics of the scope the card now lies in.
    void refreshMetrics();

protected:
    bool event(QEvent* event) override;

private:
    QLabel* title = nullptr;
    RowsWithLines* rows;
    QLabel* note = nullptr;
};

} // namespace quorvel
