#pragma once

#include <QObject>
#include <QString>

namespace quorvel {

// What the listening panel shows: the words heard so far, or before the first word the
// hint. Made fresh for each listening; the flow replaces `heard` with every interim text.
class ListeningModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString heard READ heard WRITE setHeard NOTIFY changed)
public:
    explicit ListeningModel(QString hint, QObject* parent = nullptr)
        : QObject(parent)
        , hintText(std::move(hint))
    {
    }

    QString heard() const { return heardText; }
    void setHeard(const QString& text)
    {
        if (text == heardText)
            return;
        heardText = text;
        Q_EMIT changed();
    }
    // English; the view translates it.
    QString hint() const { return hintText; }

Q_SIGNALS:
    void changed();

private:
    QString heardText;
    QString hintText;
};

} // namespace quorvel
