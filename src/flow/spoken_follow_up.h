#pragma once

#include "flow/route_steps.h"
#include "flow/send_list_session.h"
#include "model/payloads/payload.h"

#include <QObject>

#include <functional>

namespace quorvel {

class Flow;
class Preferences;

// The words the user speaks right after a capture: asks for them with a hint that says
// what happens next, joins them under the send's question and sends the capture on, or
// puts both on the stack. A cancelled listening drops the capture.
class SpokenFollowUp final : public QObject {
    Q_OBJECT
public:
    using Source = RouteSteps::Source;
    // Starts a listening of the dictation kind; connected by the shell. Exactly one of the
    // request's endings runs.
    using Listen = std::function<void(const StackNoteListening& request)>;

    SpokenFollowUp(Flow& flow, const Preferences& preferences, QObject* parent = nullptr);

    void setListen(Listen start) { listen = std::move(start); }

    void ask(const Payload& payload, const Source& source, bool stacking);

private:
    struct Asked {
        Payload payload;
        Source source;
        bool stacking;
        std::optional<QString> question;
        SendChoice destination;
    };
    void heard(const Asked& asked, const QString& words);
    void cancelled(const Payload& payload);

    Flow& flow;
    const Preferences& preferences;
    Listen listen;
};

} // namespace quorvel
