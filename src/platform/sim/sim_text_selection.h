#pragma once

#include "platform/text_selection.h"

#include <QHash>
#include <QMutex>

namespace quorvel::sim {

// The simulated desktop's selected text: one application at a time holds it, as on X.
class SimTextSelection final : public TextSelection {
public:
    SelectionReading selectedText(qint32 processIdentifier) override;

    // Scripting. The application of this process selects `text`; an empty text clears it.
    void select(qint32 processIdentifier, const QString& text);
    // The application of this process holds the selection and never answers for it.
    void holdWithoutAnswering(qint32 processIdentifier);
    // How often the selection was asked for.
    int reads() const;

private:
    mutable QMutex mutex;
    qint32 owner = 0;
    QString text;
    bool silent = false;
    int asked = 0;
};

} // namespace quorvel::sim
