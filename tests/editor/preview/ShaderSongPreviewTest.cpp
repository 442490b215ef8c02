/*
 * Writes two one-colour shaders to disk, lets the managers load them, then opens a song on each in
 * the editor and reads back the middle pixel of its preview. SetUp hands both managers to the
 * video model, so a test only names a shader in a Song and passes it to previewCentre. The two
 * expected colours differ in red and in green, so a preview that showed the other shader's picture
 * would fail.
 */
#include "../EditorFixture.h"

#include "editor/SongEditorView.h"
#include "editor/preview/ChoreographyPreviewPanel.h"
#include "render/PlayerStackView.h"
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
        // Both files are in place before the managers are created, so that their first look at the
        // folders finds them.
        TestFiles::write(isfFolder.filePath("Magenta.fs"),
                         "/*{}*/\nvoid main() { gl_FragColor = vec4(1.0, 0.0, 1.0, 1.0); }");
        TestFiles::write(kernelFolder.filePath("cyan.comp"), R"(void generator_cyan(uvec2 gid) {
    imageStore(outputTexture, ivec2(gid), vec4(0.0, 1.0, 1.0, 1.0));
})");
        custom = std::make_unique<CustomShaderManager>();
        isf = std::make_unique<ISFShaderManager>();
        isf->initialize();
        // Loading goes on after the calls above return, and a song opened too early would have no
        // picture to preview.
        ASSERT_TRUE(waitUntil([&] { return !isf->isScanning() && !custom->isCompiling(); }));
        videoModel.setCustomShaderManager(custom.get());
        videoModel.setISFShaderManager(isf.get());
    }

    // The centre of the picture the editor's preview column shows for the song.
    std::vector<int> previewCentre(const Song& song) {
        // Declared before the view, so that the view is destroyed first and does not outlive the
        // model it refers to.
        const auto model = open(song);
        SongEditorView view(*model, nullptr);
        view.resize(1200, 700);
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
        EXPECT_TRUE(view.previewPanel()->isVisible()) << "the song has a preview column";
        PlayerStackView* preview = view.previewPanel()->preview();
        if (!preview)
            return {};
        std::vector<int> centre;
        // Early composites may be missing or dark, so this polls until the channels add up to more
        // than 300: black gives 0, full cyan or magenta 510. A timeout is not reported here; the
        // last reading goes back and the caller's checks fail on it.
        waitUntil([&] {
            const QImage picture = nextComposite(preview->surface());
            centre = picture.isNull()
                         ? std::vector<int>{}
                         : PictureMeasure::rgb(picture, picture.width() / 2, picture.height() / 2);
            return centre.size() == 3 && centre[1] + centre[0] + centre[2] > 300;
        });
        return centre;
    }

    std::unique_ptr<CustomShaderManager> custom;
    std::unique_ptr<ISFShaderManager> isf;
};

TEST_F(ShaderSongPreview, ACustomKernelSongPreviewsItsProgramsPicture) {
    Song song;
    song.name = QStringLiteral("Cyan");
    song.customGeneratorKernelName = QStringLiteral("cyan");
    const std::vector<int> centre = previewCentre(song);
    ASSERT_EQ(centre.size(), 3u);
    // Pure cyan is 0, 255, 255; the bounds leave each channel 40 levels of tolerance.
    EXPECT_LT(centre[0], 40);
    EXPECT_GT(centre[1], 215);
    EXPECT_GT(centre[2], 215);
}

TEST_F(ShaderSongPreview, AnISFSongHasAPreviewColumnShowingItsShader) {
    Song song;
    song.name = QStringLiteral("Magenta");
    song.isfShaderName = QStringLiteral("Magenta.fs");
    const std::vector<int> centre = previewCentre(song);
    ASSERT_EQ(centre.size(), 3u);
    EXPECT_GT(centre[0], 215);
    EXPECT_LT(centre[1], 40);
    EXPECT_GT(centre[2], 215);
}

} // namespace
