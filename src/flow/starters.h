#pragma once

#include <QString>
#include <functional>

namespace quorvel {

// The starters of the actions, one per kind of capture or session. Each belongs to the part
// of the send flow that runs that kind of send; the application shell connects them.
// A starter that is not connected is reported in the log and does nothing.
struct Starters {
    std::function<void(bool window, bool markup)> startScreenshot;
    std::function<void()> startRecording; // also stops the running recording
    std::function<void()> takeFiles;
    std::function<void(const QString& hint)> startDictation; // also ends the running dictation
    std::function<void()> startVoiceCommand; // also ends the running voice command
    std::function<void(bool withLink)> takeSelection;
    std::function<void()> takePage;
    std::function<void()> openSendList; // also closes the open Send list
    std::function<void()> captureFullScreen;
    std::function<void()> takeClipboard;
    std::function<void()> startTextFromArea;
    std::function<void()> startLongScreenshot;
};

} // namespace quorvel
