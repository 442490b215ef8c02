/*
 * Moves the pointer over the timeline strip with hand-made mouse events and checks that the
 * hovered time reaches the viewport model and that the overlay follows with a picture and a time
 * text. The model is read as soon as the event is delivered, while the overlay is waited for. A
 * leave event must clear the time, the overlay and the hover picture without any wait.
 */
#include "../EditorFixture.h"

#include "song-editor/model/ThumbnailStripProvider.h"
#include "song-editor/timeline/HoverThumbnailOverlay.h"
#include "song-editor/timeline/TimelineCanvasView.h"
#include "song-editor/timeline/TimelineStrip.h"
#include "support/ClipMaker.h"
#include "support/WaitUntil.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

namespace {

// The timeline of a 5-second clip at 80 points a second.
class TimelineHover : public EditorFixture {
protected:
    void SetUp() override {
        Song song;
        song.name = QStringLiteral("Clip");
        song.url = QUrl::fromLocalFile(clips.make(ClipMaker::Spec().seconds(5)));
        editor = open(song);
        canvas = std::make_unique<TimelineCanvasView>(*editor);
        canvas->resize(900, 400);
        canvas->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(canvas.get()));
        // Thumbnails arrive over time: waiting until there are some and loading has ended keeps
        // the test from counting its 3 pictures halfway.
        ASSERT_TRUE(waitUntil([&] {
            return !editor->media().thumbnailProvider().thumbnails().isEmpty() &&
                   !editor->media().thumbnailProvider().isLoading();
        }));
    }

    // The pointer moved over the strip with no button down.
    void hover(QPoint at) {
        QMouseEvent move(QEvent::MouseMove, at, canvas->strip()->mapToGlobal(at), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(canvas->strip(), &move);
    }

    // Members are destroyed in reverse order, so the canvas goes before the editor it refers to.
    ClipMaker clips;
    std::unique_ptr<SongEditorViewModel> editor;
    std::unique_ptr<TimelineCanvasView> canvas;
};

TEST_F(TimelineHover, HoveringTheStripShowsThePictureOfThatTimeCentredOverThePointer) {
    EXPECT_EQ(editor->media().thumbnailProvider().thumbnails().size(), 3);
    TimelineStrip* strip = canvas->strip();
    HoverThumbnailOverlay* overlay = canvas->hoverThumbnail();
    EXPECT_FALSE(overlay->isVisible());

    hover(QPoint(200, 20));
    EXPECT_DOUBLE_EQ(*editor->viewport().hoverTime(), 2.5);
    EXPECT_DOUBLE_EQ(editor->viewport().hoverMouseX(), 200);
    ASSERT_TRUE(waitUntil([&] { return overlay->isVisible(); }));
    EXPECT_EQ(overlay->timeText(), QStringLiteral("00:02.5"));
    // A picture 240 wide centred on x 200 starts at 200 - 120 = 80.
    EXPECT_TRUE(waitUntil([&] { return overlay->pictureGeometry().topLeft() == QPoint(80, 4); }));
    EXPECT_TRUE(overlay->testAttribute(Qt::WA_TransparentForMouseEvents));

    // 850 / 80 would be 10.6 s, past the end of the 5-second clip.
    hover(QPoint(850, 20));
    EXPECT_DOUBLE_EQ(*editor->viewport().hoverTime(), 5)
        << "the hovered time stays within the song";

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(strip, &leave);
    EXPECT_FALSE(editor->viewport().hoverTime());
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_TRUE(editor->media().thumbnailProvider().hoverThumbnail().isNull());
}

} // namespace
