#include "panels/controls/quiet_scroll_bar.h"

#include "panels/paint.h"

#include <QScrollArea>
#include <QScrollBar>

namespace quorvel {

void useQuietScrollBar(QScrollArea& area)
{
    const QColor ink = Paint::ink.in(&area);
    const QString handle = QStringLiteral("rgba(%1, %2, %3, 0.35)").arg(ink.red()).arg(ink.green()).arg(ink.blue());
    area.verticalScrollBar()->setStyleSheet(
        QStringLiteral("QScrollBar:vertical { background: transparent; width: 10px; margin: 4px 2px 4px 0; }"
                       "QScrollBar::handle:vertical { background: %1; border-radius: 3px; min-height: 24px; }"
                       "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
                       "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }")
            .arg(handle));
}

} // namespace quorvel
