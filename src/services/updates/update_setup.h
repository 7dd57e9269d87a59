#pragma once

#include "services/updates/feed_updater.h"

namespace quorvel {

// The updater's settings for the running program: the build's feed and keys, and how
// the copy at `executablePath` was installed.
FeedUpdater::Settings updateSettingsForThisCopy(const QString& executablePath);

// The maker's release-notes page, or an empty address when the build names no site.
QUrl releaseNotesPage();

// Starts `executable` once this process has ended, so that the single-copy check of the
// new one does not meet this one, then asks this one to quit normally.
void relaunchAfterQuit(const QString& executable);

} // namespace quorvel
