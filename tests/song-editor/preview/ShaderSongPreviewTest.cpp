#include "../EditorFixture.h"

#include "output-ui/PlayerStackView.h"
#include "song-editor/SongEditorView.h"
#include "song-editor/preview/ChoreographyPreviewPanel.h"
#include "sources/CustomShaderManager.h"
#include "sources/ISFShaderManager.h"
#include "support/OffscreenTarget.h"
#include "support/SurfacePicture.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QTest>

namespace {

// A performer's own shaders as songs: the editor previews each with the picture the decks show,
// a custom kernel through its compiled program and an ISF shader through its scene.
class ShaderSongPreview : public EditorFixture {
protected:
    void SetUp() override {
        const QDir isfFolder(ISFShaderManager::defaultStorageDirectory());
        const QDir kernelFolder(CustomShaderManager::defaultGeneratorsDirectory());
        ASSERT_TRUE(isfFolder.mkpath(".") && kernelFolder.mkpath("."));
        TestFiles::write(isfFolder.filePath("Magenta.fs"),
                         "/*{}*/\nvoid main() { gl_FragColor = vec4(1.0, 0.0, 1.0, 1.0); }");
        TestFiles::write(kernelFolder.filePath("cyan.comp"), R"(void generator_cyan(uvec2 gid) {
    imageStore(outputTexture, ivec2(gid), vec4(0.0, 1.0, 1.0, 1.0));
})");
        custom = std::make_unique<CustomShaderManager>();
        isf = std::make_unique<ISFShaderManager>();
        isf->initialize();
        ASSERT_TRUE(waitUntil([&] { return !isf->isScanning() && !custom->isCompiling(); }));
        links.customShaderManager = custom.get();
        links.isfShaderManager = isf.get();
    }

    // Whether the centre of the picture the editor's preview column shows for the song comes to
    // be the colour.
    testing::AssertionResult previewShows(const Song& song, const QColor& colour) {
        const auto model = open(song);
        SongEditorView view(*model, nullptr);
        view.resize(1200, 700);
        view.show();
        // An ISF song's picture comes once the library has compiled its shader for the song; the
        // column shows from then on.
        if (!QTest::qWaitForWindowExposed(&view) || !waitUntil([&] {
                return view.previewPanel()->isVisible() && view.previewPanel()->preview();
            }))
            return testing::AssertionFailure() << "no preview column";
        PlayerSurface& surface = view.previewPanel()->preview()->surface();
        std::vector<int> centre;
        const bool shows = waitUntil([&] {
            const QImage picture = nextComposite(surface);
            if (picture.isNull())
                return false;
            centre = PictureMeasure::rgb(picture, picture.width() / 2, picture.height() / 2);
            return std::abs(centre[0] - colour.red()) < 40 &&
                   std::abs(centre[1] - colour.green()) < 40 &&
                   std::abs(centre[2] - colour.blue()) < 40;
        });
        if (shows)
            return testing::AssertionSuccess();
        return testing::AssertionFailure()
               << "the centre shows " << (centre.empty() ? "nothing" : "another colour");
    }

    std::unique_ptr<CustomShaderManager> custom;
    std::unique_ptr<ISFShaderManager> isf;
};

TEST_F(ShaderSongPreview, ACustomKernelSongPreviewsItsProgramsPicture) {
    Song song;
    song.name = QStringLiteral("Cyan");
    song.customGeneratorKernelName = QStringLiteral("cyan");
    EXPECT_TRUE(previewShows(song, Qt::cyan));
}

TEST_F(ShaderSongPreview, AnISFSongHasAPreviewColumnShowingItsShader) {
    Song song;
    song.name = QStringLiteral("Magenta");
    song.isfShaderName = QStringLiteral("Magenta.fs");
    EXPECT_TRUE(previewShows(song, Qt::magenta));
}

} // namespace
