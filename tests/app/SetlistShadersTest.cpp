// The performer's own shaders in the program as it starts: copied into their folders, a custom
// kernel and an ISF shader are offered by Quick Add's Add menu; each song added plays its picture
// on the output; Undo takes it out again; the Source menu of a video row turns the row into the
// kernel and checks it. All through clicks and keys on the main window.
#include "ShowWithClip.h"
#include "app/ContentView.h"
#include "app/MainWindow.h"
#include "output-ui/OutputWindowManager.h"
#include "setlist-ui/QuickAddView.h"
#include "setlist-ui/SetlistTableModel.h"
#include "setlist-ui/SetlistTableView.h"
#include "setlist-ui/SidebarView.h"
#include "sources/CustomShaderManager.h"
#include "sources/ISFShaderManager.h"
#include "support/TestFiles.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

namespace {

const QColor ember(255, 128, 0); // the kernel's colour
const QColor moss(51, 204, 102); // the ISF shader's colour

void writeShaders() {
    const QDir kernels(CustomShaderManager::defaultGeneratorsDirectory());
    ASSERT_TRUE(kernels.mkpath(QStringLiteral(".")));
    TestFiles::write(kernels.filePath(QStringLiteral("ember.comp")), R"(
void generator_ember(uvec2 gid) {
    if (gid.x >= uint(gen.resolutionX) || gid.y >= uint(gen.resolutionY))
        return;
    imageStore(outputTexture, ivec2(gid), vec4(1.0, 0.5, 0.0, 1.0));
}
)");
    const QDir library(ISFShaderManager::defaultStorageDirectory());
    ASSERT_TRUE(library.mkpath(QStringLiteral(".")));
    TestFiles::write(library.filePath(QStringLiteral("Moss.fs")), R"(/*{"INPUTS": []}*/
void main() {
    gl_FragColor = vec4(0.2, 0.8, 0.4, 1.0);
})");
}

void removeShaders() {
    QFile::remove(QDir(CustomShaderManager::defaultGeneratorsDirectory())
                      .filePath(QStringLiteral("ember.comp")));
    QFile::remove(
        QDir(ISFShaderManager::defaultStorageDirectory()).filePath(QStringLiteral("Moss.fs")));
}

bool isNear(const QColor& shown, const QColor& expected) {
    constexpr int tolerance = 16;
    return std::abs(shown.red() - expected.red()) <= tolerance &&
           std::abs(shown.green() - expected.green()) <= tolerance &&
           std::abs(shown.blue() - expected.blue()) <= tolerance;
}

// Clicks the entry of the popup menu that the press opens, as the pointer would.
void clickMenuEntry(const std::function<void()>& press, const QString& title,
                    bool* wasChecked = nullptr) {
    bool isClicked = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible())
            return;
        poll.stop();
        for (QAction* action : menu->actions()) {
            if (action->text() != title)
                continue;
            if (wasChecked)
                *wasChecked = action->isChecked();
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
            isClicked = true;
            return;
        }
        menu->close();
    });
    poll.start(20);
    press();
    EXPECT_TRUE(isClicked) << "no entry " << title.toStdString();
}

// The middle of what the output window shows, read from the display.
QColor shownOnOutput(OutputWindowManager& output) {
    QWidget* window = output.persistentWindow();
    if (!window)
        return {};
    const QImage shown = window->screen()->grabWindow(window->winId()).toImage();
    return shown.pixelColor(shown.width() / 2, shown.height() / 2);
}

// Waits until the output shows the colour. The song plays a program that compiled already, so
// its picture comes; on a busy machine the software driver's first frames at the output's size
// take long (up to 25 s at load 50).
bool showsOnOutput(OutputWindowManager& output, const QColor& colour) {
    return waitUntil([&] { return isNear(shownOnOutput(output), colour); }, 60000);
}

} // namespace

class SetlistShadersTest : public testing::Test {
protected:
    void SetUp() override { writeShaders(); }
    void TearDown() override { removeShaders(); }
};

TEST_F(SetlistShadersTest, UserShadersReachTheSetlistAndPlayOnTheOutput) {
    ShowWithClip show;
    CorvanelApp& app = show.app;
    VideoPlayerModel& model = show.model();
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto& kernels = app.customShaderManager().customGenerators();
            const auto& shaders = app.isfShaderManager().shaders();
            return !kernels.isEmpty() && !kernels.first().compilationError &&
                   app.isfShaderManager().isInitialized() && !shaders.isEmpty() &&
                   !shaders.first().compilationError && !app.isfShaderManager().isScanning();
        },
        20000));
    MainWindow* window = app.mainWindow();
    auto* sidebar = qobject_cast<SidebarView*>(window->content()->sidebarColumn());
    ASSERT_TRUE(sidebar);
    SetlistTableView& table = *sidebar->setlistTable();
    const auto clickCell = [&](int row, int column) {
        const QModelIndex index = table.tableModel().index(row, column);
        QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, table.visualRect(index).center());
    };
    QToolButton* add = sidebar->quickAddView()->addButton();
    app.commands().playback().toggleOutput()->trigger();
    ASSERT_TRUE(app.windowManager().isOutputVisible());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(app.windowManager().persistentWindow()));

    struct Shader {
        QString title;
        QColor colour;
    };
    for (const Shader& shader :
         {Shader{QStringLiteral("Ember"), ember}, Shader{QStringLiteral("Moss"), moss}}) {
        SCOPED_TRACE(shader.title.toStdString());
        clickMenuEntry([&] { QTest::mouseClick(add, Qt::LeftButton); }, shader.title);
        ASSERT_EQ(model.setlist().songs().size(), 2);
        const Song added = model.setlist().songs().last();
        EXPECT_EQ(added.displayName(), QStringLiteral("Track 02"));

        clickCell(1, SetlistTableModel::actionColumn); // Preview
        ASSERT_TRUE(showsOnOutput(app.windowManager(), shader.colour))
            << "shown: " << shownOnOutput(app.windowManager()).name().toStdString();

        // The output window, shown earlier, may still be handed the focus by the X server: the
        // key goes to the main window once the server has made it the active one.
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier); // Undo
        ASSERT_EQ(model.setlist().songs().size(), 1);
        EXPECT_FALSE(model.setlist().song(added.id));
        model.stopPlayback();
    }

    // The video row becomes the kernel, and its menu then checks the kernel.
    clickMenuEntry([&] { clickCell(0, SetlistTableModel::sourceColumn); }, QStringLiteral("Ember"));
    EXPECT_EQ(model.setlist().songs().first().customGeneratorKernelName, QStringLiteral("ember"));
    bool isChecked = false;
    clickMenuEntry([&] { clickCell(0, SetlistTableModel::sourceColumn); }, QStringLiteral("Ember"),
                   &isChecked);
    EXPECT_TRUE(isChecked);
    model.triggerNote(ShowWithClip::clipNote);
    EXPECT_TRUE(showsOnOutput(app.windowManager(), ember));
    app.commands().playback().toggleOutput()->trigger();
}
