// Another issue in the running reader, between two frames (korvane --issue DIR --watch): the
// reader stays on its page and line (clamped to the new page), the ticker where it was (clamped to
// the new message), the tune goes on unless its module changed.
#pragma once

namespace korvane::content {
struct IssueInMemory;
}

namespace korvane::core {

// Whether a switch may happen now: not while the page transition runs.
bool readerCanSwitchIssue();
// Makes `next` the issue in use (useIssue) and shows it from the next frame on. The tune playing
// is stopped before the switch and started again (with its fades) after it only when its module
// changed; with the sound off nothing starts. The previous issue is no longer read once this
// returns (the caller may free it), but for the module bytes that did not change: the player has
// them, so the caller keeps those alive (they may move into `next`).
void switchIssue(const content::IssueInMemory* next);

}  // namespace korvane::core
