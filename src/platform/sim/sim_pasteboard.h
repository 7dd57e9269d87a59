#pragma once

#include "platform/pasteboard.h"

namespace quorvel::sim {

// The simulated desktop's clipboard, in memory. Tests copy into it as another application
// would and can make it refuse writes.
class SimPasteboard final : public Pasteboard {
public:
    qint64 changeCount() const override { return count; }
    QStringList types() const override;
    std::optional<QByteArray> data(const QString& type) const override;
    bool write(const Contents& contents) override;
    void clearContents() override;
    std::unique_ptr<PasteboardContents> readerForOtherThread(std::chrono::milliseconds bound) const override;

    // Scripting.
    void setRefusesWrites(bool refuses) { refusing = refuses; }
    // An application holds the clipboard and never answers: every read gives nothing.
    void setOwnerAnswers(bool answers) { ownerAnswers = answers; }
    // What the clipboard holds, types in the order written.
    const Contents& contents() const { return held; }

private:
    Contents held;
    qint64 count = 0;
    bool refusing = false;
    bool ownerAnswers = true;
};

} // namespace quorvel::sim
