#include "platform/qt/qt_pasteboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace quorvel {

QtPasteboard::QtPasteboard()
{
    QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] {
        // Our own writes were counted when they were made.
        if (!clearing && (!written || QGuiApplication::clipboard()->mimeData() != written.data()))
            ++count;
    });
}

const QMimeData* QtPasteboard::current() const
{
    return QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
}

QStringList QtPasteboard::types() const
{
    const QMimeData* data = current();
    return data ? data->formats() : QStringList();
}

std::optional<QByteArray> QtPasteboard::data(const QString& type) const
{
    const QMimeData* held = current();
    if (!held || !held->hasFormat(type))
        return std::nullopt;
    return held->data(type);
}

bool QtPasteboard::write(const Contents& contents)
{
    auto* data = new QMimeData;
    for (const auto& [type, bytes] : contents) {
        data->setData(type, bytes);
        // Programs that ask for plain text of no charset get the same text.
        if (type == textType)
            data->setText(QString::fromUtf8(bytes));
    }
    ++count;
    written = data;
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard); // the clipboard owns it now
    return current() == data;
}

void QtPasteboard::clearContents()
{
    ++count;
    written = nullptr;
    clearing = true;
    QGuiApplication::clipboard()->clear(QClipboard::Clipboard);
    clearing = false;
}

} // namespace quorvel
