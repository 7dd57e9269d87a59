#pragma once

#include "capture/page/page_capture.h"

#include <QObject>
#include <QString>

namespace quorvel {

// The stage a whole-page capture has reached, for its panel. The flow starts it at
// `finding` and moves it on; the panel follows.
class LongShotModel final : public QObject {
    Q_OBJECT
public:
    using Stage = ScrollingCapture::Stage;

    explicit LongShotModel(QObject* parent = nullptr);

    const Stage& stage() const { return current; }
    void setStage(const Stage& stage);

    // The line under the title, translated.
    QString stageLine() const { return lineFor(current); }
    static QString lineFor(const Stage& stage);
    // Whether the panel still offers to stop: every stage but the cut one.
    bool canStop() const { return current.kind != Stage::Kind::cut; }

Q_SIGNALS:
    void changed();

private:
    Stage current;
};

} // namespace quorvel
