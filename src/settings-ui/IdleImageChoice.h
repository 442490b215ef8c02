#pragma once

#include <QUrl>

class StageState;
class UserDefaults;

// Choosing and clearing the idle image. The stage state loads the image from a stored bookmark
// at start-up, so the choice stores the file's bookmark, not the picture, and only once the file
// decoded: a file that does not decode leaves both the shown image and the stored one as they
// were.
class IdleImageChoice {
public:
    IdleImageChoice(StageState& stage, UserDefaults& defaults)
        : stage_(stage), defaults_(defaults) {}

    // The file chosen in the open panel; false when it could not be read or decoded.
    bool select(const QUrl& file);
    // No idle image, now and after a restart.
    void clear();

private:
    StageState& stage_;
    UserDefaults& defaults_;
};
