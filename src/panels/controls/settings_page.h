#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace quorvel {

// A titled settings page: a serif title over the page's cards, in a column of at most
// `maxWidth` centred in the page, all of it scrolling vertically.
class SettingsPage final : public QWidget {
    Q_OBJECT
public:
    // The title is given in English and shown translated.
    // The width the main window's pages keep to.
    static constexpr qreal usualWidth = 640;

    SettingsPage(const QString& title, qreal maxWidth, QWidget* parent = nullptr);

    void addContent(QWidget* content);

    QLabel* titleLabel() const { return title; }
    QWidget* column() const { return columnWidget; }
    QScrollArea* scrollArea() const { return scroller; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QScrollArea* scroller;
    QWidget* columnWidget;
    QVBoxLayout* columnLayout;
    QLabel* title;
};

} // namespace quorvel
