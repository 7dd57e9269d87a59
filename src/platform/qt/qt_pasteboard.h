#pragma once

#include "platform/pasteboard.h"

#include <QObject>
#include <QPointer>

class QMimeData;

namespace quorvel {

// The desktop's clipboard through Qt. The change count moves with each of our writes and
// with each new content of another program, once per content.
class QtPasteboard final : public QObject, public Pasteboard {
    Q_OBJECT
public:
    QtPasteboard();

    qint64 changeCount() const override { return count; }
    QStringList types() const override;
    std::optional<QByteArray> data(const QString& type) const override;
    bool write(const Contents& contents) override;
    void clearContents() override;

private:
    const QMimeData* current() const;

    qint64 count = 0;
    bool clearing = false;
    QPointer<QMimeData> written; // what we last handed to the clipboard, while it holds it
};

} // namespace quorvel
