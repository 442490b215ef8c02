#pragma once

#include <QUrl>
#include <QUuid>

// A video file the performer just put into the setlist, and the song that plays it.
struct AddedVideo {
    QUrl url;
    QUuid songID;
};
