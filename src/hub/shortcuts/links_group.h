#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace quorvel {

class Pasteboard;
class StyledButton;
class SwitchRow;

// A sample link of the application's scheme: its title in English (shown translated) and
// the link itself, never translated.
struct SampleLink {
    QString title;
    QString link;
};
const QList<SampleLink>& sampleLinks();

// The card that lets links and the command line start Quorvel, with sample links to copy
// and a way to the guide.
class LinksGroup final : public QWidget {
    Q_OBJECT
public:
    struct Binding {
        std::function<bool()> read;
        std::function<void(bool on)> write;
    };

    LinksGroup(Binding on, Pasteboard& pasteboard, std::function<void()> openGuide, QWidget* parent = nullptr);

    // The host's value changed elsewhere: the switch and the rows follow it.
    void refresh();

    SwitchRow* linksSwitch() const { return toggle; }
    // One per sample link, in order; hidden while links are off.
    const QList<StyledButton*>& copyButtons() const { return copies; }
    StyledButton* guideButton() const { return guide; }
    // The link copied last from this card.
    std::optional<QString> copiedLink() const { return copied; }

private:
    void copy(const QString& link);
    void showCopied();

    Binding on;
    Pasteboard& pasteboard;
    std::function<void()> openGuide;
    std::optional<QString> copied;
    SwitchRow* toggle;
    QList<QWidget*> linkRows; // the sample rows and the guide row
    QList<StyledButton*> copies;
    StyledButton* guide;
};

} // namespace quorvel
