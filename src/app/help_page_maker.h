#pragma once

class QWidget;

namespace quorvel {

class ApplicationShell;

// The Help page over the shell's update checker, clipboard and windows.
QWidget* makeHelpPage(ApplicationShell& shell);

} // namespace quorvel
