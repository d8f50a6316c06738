#pragma once

#include <QString>

// The question before keys are deleted, as a key's Delete asks it, with its "Don't Ask Again"
// (one answer for all deletions of keys: a key, the selected keys, a page of keys). True when
// the deletion goes on; the caller asks only while Utilities::getShowQueryDeleteActionDialogFlag()
// holds. Tests answer it through KXActionCanvasLabel::interactionHooks().
bool askKeyDeleteQuestion(const QString &question);
