#pragma once

#include <QWidget>

class QLabel;

namespace quorvel {

// The two-line label of settings rows: a title and, under it, an optional detail in the
// muted ink. Texts are shown as given; the caller translates them.
class LineText final : public QWidget {
    Q_OBJECT
public:
    explicit LineText(const QString& title, const QString& detail = {}, QWidget* parent = nullptr);

    QString title() const;
    QString detail() const;
    void setTitle(const QString& title);
    void setDetail(const QString& detail);

    // As wide as the longer line unwrapped: the row narrows it, and it wraps, only when
    // the row has less room.
    QSize sizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyColours();

    QLabel* titleLabel;
    QLabel* detailLabel;
};

} // namespace quorvel
