#pragma once

#include "model/payloads/payload.h"

#include <QObject>
#include <QPointer>

#include <optional>

namespace quorvel {

class ConcealedTexts;
class Flow;
class Platform;
struct Starters;

// Sends whatever the clipboard holds: files, a picture, a text or a web address. A text
// from a clipboard marked private is remembered as private for as long as the application
// runs, so every later place that shows or stores it hides it. Main thread.
class ClipboardStarter final : public QObject {
    Q_OBJECT
public:
    ClipboardStarter(Flow& flow, Platform& platform, ConcealedTexts& concealed, QObject* parent = nullptr);

    // Makes it the flow's starter of the clipboard action.
    void connectTo(Starters& starters);

    // Reads the clipboard off the main thread, then sends what it holds or says why not.
    void takeClipboard();

private:
    struct Taken {
        std::optional<Payload> payload;
        bool concealed = false;
        // The application holding the clipboard did not answer in time.
        bool ownerSilent = false;
    };
    void send(const Taken& taken);

    QPointer<Flow> flow;
    Platform& platform;
    ConcealedTexts& concealed;
};

} // namespace quorvel
