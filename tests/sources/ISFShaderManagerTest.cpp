/*
 * Runs the shader manager against real files and an OpenGL context, from folder scan to pixels. A
 * test typically writes shaders into the manager's folder, constructs the manager, initializes it
 * and waits for the scan; after that the list holds each shader's type and compile error. To draw,
 * an id is turned into a scene, loading its program if needed, and a texture source renders that
 * scene with a clock moved by hand. The pixels are read back and compared. Import, removal,
 * picture files and the program cache are tested along the same path.
 */
#include "sources/ISFShaderManager.h"

#include "sources/GeneratorTesting.h"
#include "sources/ISFImportedImages.h"
#include "sources/ISFScene.h"
#include "sources/ISFTextureSource.h"
#include "support/ManualClock.h"
#include "support/OffscreenGl.h"
#include "support/TestFiles.h"
#include "support/WaitUntil.h"

#include <QDir>
#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

// The colour travels as the DEFAULT of an input, so a right pixel also shows that input defaults
// reach the shader. The argument is four comma-separated numbers, pasted into a JSON list.
QByteArray solidShader(const QByteArray& rgba) {
    return R"(/*{"INPUTS": [{"NAME": "paint", "TYPE": "color", "DEFAULT": [)" + rgba + R"(]}]}*/
void main() {
    gl_FragColor = paint;
})";
}

} // namespace

// Tests compare the exact number of listed shaders, so the folder must hold no shader from
// elsewhere when a test starts.
class ISFShaderManagerTest : public testing::Test {
protected:
    const QDir folder{ISFShaderManager::defaultStorageDirectory()};
    ManualClock clock;
    OffscreenGl gl;

    void SetUp() override {
        ASSERT_TRUE(folder.mkpath("."));
        ASSERT_TRUE(gl.isValid());
    }
    void write(const QString& name, const QByteArray& bytes) {
        TestFiles::write(folder.filePath(name), bytes);
    }
    // A wait that fails ends only this function, not the calling test, which goes on with the
    // failure recorded.
    static void initialize(ISFShaderManager& manager) {
        manager.initialize();
        ASSERT_TRUE(waitUntil([&] { return !manager.isScanning(); }));
    }
    // The pointer leads into the manager's list, so look the shader up again after a scan, import
    // or removal instead of keeping it. Null means that no shader has this id; the comparison is
    // exact and includes the extension.
    static const ISFShaderInfo* find(const ISFShaderManager& manager, const QString& id) {
        for (const ISFShaderInfo& info : manager.shaders())
            if (info.id == id)
                return &info;
        return nullptr;
    }
    // The first pixel of each of `frames` frames, the clock moving 0.25 s before each.
    // The scene of a shader once its program is loaded (a song's first play loads it); none
    // for a shader that cannot play.
    static std::shared_ptr<ISFScene> sceneOf(ISFShaderManager& manager, const QString& id) {
        ISFSceneLoad load = manager.loadScene(id);
        // Other files may finish meanwhile, so the signal is matched against load.file. The id
        // would not do: "Glow" can stand for Glow.fs.
        if (load.status == ISFSceneLoad::Status::compiling) {
            bool isFinished = false;
            const auto connection = QObject::connect(
                &manager, &ISFShaderManager::sceneFinished,
                [&](const QString& file) { isFinished = isFinished || file == load.file; });
            EXPECT_TRUE(waitUntil([&] { return isFinished; }));
            // The lambda refers to isFinished and load, so it must be disconnected before they go
            // out of scope.
            QObject::disconnect(connection);
            // Asking again gives the outcome: the scene, or null if the program failed to load.
            load = manager.loadScene(id);
        }
        return load.scene;
    }
    // None for a shader that cannot play.
    std::vector<QColor> draw(ISFShaderManager& manager, const QString& id, int frames = 1,
                             QPoint pixel = {0, 0}) {
        const auto scene = sceneOf(manager, id);
        if (!scene)
            return {};
        ISFTextureSource source(id, scene, clock);
        source.setup(gl.gl());
        std::vector<QColor> colors;
        for (int index = 0; index < frames; ++index) {
            // The output is 16 by 9 pixels, so (15, 8) is its last pixel and fractions of the
            // height are ninths. The clock is not set back between calls; a later draw goes on
            // from the time reached.
            clock.time = clock.time + 0.25;
            const auto frame = source.frame(0, QSizeF(16, 9));
            if (!frame)
                return colors;
            colors.push_back(GeneratorTesting::readPicture(gl.gl(), *frame).pixelColor(pixel));
        }
        return colors;
    }
};

TEST_F(ISFShaderManagerTest, EachFixtureGivesItsInfoCompileResultAndPixels) {
    struct Case {
        const char* file;
        QByteArray text;
        ISFShaderType type;
        const char* errorPart;      // none: it compiles
        std::vector<QColor> colors; // of the pixel in the first frames
        QPoint pixel{0, 0};
    };
    // A channel is its value times 255, rounded: 0.5 gives 128 and 0.25 gives 64. The persistent
    // trail adds 0.25 to itself once a frame, hence 64, 128, 191, while scratch starts from zero
    // and stays at 64. In the float target blue grows to 1.5 and 2.25 and shows as 255. In
    // masked.fs, 1 / 4 and 8 / 32 both give 64. In upright.fs, the centre of the top row lies at
    // 8.5 / 9 = 0.944, which gives 241.
    const Case cases[] = {
        {"solid.fs",
         solidShader("1.0, 0.5, 0.0, 1.0"),
         ISFShaderType::source,
         nullptr,
         {QColor(255, 128, 0)}},
        {"timed.fs",
         "/*{}*/\nvoid main() { gl_FragColor = vec4(TIME, 0.0, 0.0, 1.0); }",
         ISFShaderType::source,
         nullptr,
         {QColor(64, 0, 0), QColor(128, 0, 0)}},
        {"feedback.fs",
         R"(/*{"PASSES": [{"TARGET": "trail", "PERSISTENT": true}, {}]}*/
void main() {
    if (PASSINDEX == 0)
        gl_FragColor = IMG_THIS_PIXEL(trail) + vec4(0.25, 0.0, 0.0, 0.25);
    else
        gl_FragColor = IMG_THIS_NORM_PIXEL(trail);
})",
         ISFShaderType::source,
         nullptr,
         {QColor(64, 0, 0, 64), QColor(128, 0, 0, 128), QColor(191, 0, 0, 191)}},
        // A target that is not persistent starts every frame transparent.
        {"transient.fs",
         R"(/*{"PASSES": [{"TARGET": "scratch"}, {}]}*/
void main() {
    if (PASSINDEX == 0)
        gl_FragColor = IMG_THIS_PIXEL(scratch) + vec4(0.25, 0.0, 0.0, 0.25);
    else
        gl_FragColor = IMG_THIS_PIXEL(scratch);
})",
         ISFShaderType::source,
         nullptr,
         {QColor(64, 0, 0, 64), QColor(64, 0, 0, 64)}},
        // A float target as the last pass shows its picture, clamped to the output's range.
        {"floatfeedback.fs",
         R"(/*{"PASSES": [{"TARGET": "trail", "PERSISTENT": true, "FLOAT": true}]}*/
void main() { gl_FragColor = IMG_THIS_PIXEL(trail) + vec4(0.25, 0.0, 0.75, 0.25); })",
         ISFShaderType::source,
         nullptr,
         {QColor(64, 0, 191, 64), QColor(128, 0, 255, 128), QColor(191, 0, 255, 191)}},
        // A smaller last target fills the output, up to its far corner.
        {"halfsize.fs",
         R"(/*{"PASSES": [{"TARGET": "small", "WIDTH": "$WIDTH / 2", "HEIGHT": "$HEIGHT / 2"}]}*/
void main() { gl_FragColor = vec4(0.0, 1.0, 0.0, 1.0); })",
         ISFShaderType::source,
         nullptr,
         {QColor(0, 255, 0)},
         {15, 8}},
        {"filter.fs",
         R"(/*{"INPUTS": [{"NAME": "inputImage", "TYPE": "image"}]}*/
void main() { gl_FragColor = IMG_THIS_PIXEL(inputImage) + vec4(0.0, 0.0, 1.0, 0.5); })",
         ISFShaderType::filter,
         nullptr,
         {QColor(0, 0, 255, 128)}}, // the picture input is transparent, not unbound
        // Each picture (input or pass target) has its rectangle, size and flip beside it: here
        // all of a 1 by 1 input, and a target of 8 by 4 for an output of 16 by 9.
        {"masked.fs",
         R"(/*{"INPUTS": [{"NAME": "inputImage", "TYPE": "image"},
    {"NAME": "maskImage", "TYPE": "image"}],
    "PASSES": [{"TARGET": "quarter", "WIDTH": "$WIDTH / 2", "HEIGHT": "$HEIGHT / 2"}, {}]}*/
void main() {
    vec4 rect = _inputImage_imgRect * _maskImage_imgRect.w;
    gl_FragColor = vec4(rect.z - rect.x, _inputImage_imgSize.x / 4.0, _quarter_imgSize.x / 32.0,
                        _maskImage_flip || _quarter_flip ? 0.5 : 1.0) * vec4(1.0, 1.0, 1.0, rect.w);
})",
         ISFShaderType::filter,
         nullptr,
         {QColor(255, 64, 64)}},
        {"fade.fs",
         R"(/*{"INPUTS": [{"NAME": "startImage", "TYPE": "image"},
    {"NAME": "endImage", "TYPE": "image"},
    {"NAME": "progress", "TYPE": "float", "DEFAULT": 0.5}]}*/
void main() {
    gl_FragColor = mix(IMG_THIS_PIXEL(startImage), IMG_THIS_PIXEL(endImage), progress) +
                   vec4(progress, 0.0, 0.0, 1.0);
})",
         ISFShaderType::transition,
         nullptr,
         {QColor(128, 0, 0)}},
        // Row 0 of every picture is the top: where ISF's y is 1.
        {"upright.fs",
         R"(/*{}*/
void main() {
    gl_FragColor = vec4(isf_FragNormCoord.y, gl_FragCoord.y / RENDERSIZE.y, 0.0, 1.0);
})",
         ISFShaderType::source,
         nullptr,
         {QColor(241, 241, 0)}},
        {"broken.fs",
         "/*{}*/\nvoid main() { gl_FragColor = nonsense; }",
         ISFShaderType::source,
         "0:2(",
         {}},
        // Messages name the file as the user sees it.
        {"Broken.frag",
         "/*{}*/\nvoid main() { gl_FragColor = nonsense; }",
         ISFShaderType::source,
         "Shader \"Broken.frag\" failed to compile",
         {}},
        {"notjson.fs", "/*{INPUTS: }*/\nvoid main() {}", ISFShaderType::unknown, "not JSON", {}},
        {"huge.fs",
         "/*{\"DESCRIPTION\": \"" + QByteArray(5 * 1024 * 1024, 'x') + "\"}*/",
         ISFShaderType::unknown,
         "larger",
         {}},
        {"deep.fs",
         "/*{\"a\": " + QByteArray(100000, '[') + "*/",
         ISFShaderType::unknown,
         "not JSON",
         {}},
    };
    // The files come first because the manager reads the folder when it is constructed.
    for (const Case& c : cases)
        write(c.file, c.text);
    ISFShaderManager manager;
    initialize(manager);

    ASSERT_EQ(manager.shaders().size(), std::size(cases));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const ISFShaderInfo* info = find(manager, c.file);
        ASSERT_TRUE(info);
        EXPECT_EQ(info->isfType, c.type);
        if (c.errorPart) {
            ASSERT_TRUE(info->compilationError);
            EXPECT_TRUE(info->compilationError->startsWith("Shader compilation failed"));
            EXPECT_TRUE(info->compilationError->contains(c.errorPart))
                << info->compilationError->toStdString();
        } else {
            // The text after << is made only when the check fails, and then there is an error to
            // read; on success the empty optional is not touched.
            EXPECT_EQ(info->compilationError, std::nullopt)
                << info->compilationError->toStdString();
        }
        // The clock has moved on with the earlier cases, yet timed.fs must show 0.25 and then 0.5
        // seconds, so TIME cannot be the clock's plain reading.
        const auto colors = draw(manager, c.file, int(c.colors.size()), c.pixel);
        ASSERT_EQ(colors.size(), c.colors.size());
        for (size_t index = 0; index < colors.size(); ++index) {
            // One step of tolerance covers rounding: in 8 bits, 128 plus 63.75 gives 192 where the
            // exact sum is 191.25.
            EXPECT_NEAR(colors[index].red(), c.colors[index].red(), 1) << index;
            EXPECT_NEAR(colors[index].green(), c.colors[index].green(), 1) << index;
            EXPECT_NEAR(colors[index].blue(), c.colors[index].blue(), 1) << index;
            EXPECT_NEAR(colors[index].alpha(), c.colors[index].alpha(), 1) << index;
        }
    }
}

TEST_F(ISFShaderManagerTest, AFrameHasTheRequestedSizeAndAShaderThatFailedSaysWhy) {
    write("solid.fs", solidShader("0.0, 1.0, 0.0, 1.0"));
    // The error comes first, before the warnings, and the program's own code warns of nothing.
    write("broken.fs", R"(/*{}*/
void main() {
    float unset;
    vec2 here = gl_FragCoord.xy * unset;
    gl_FragColor = vec4(here, nonsense, 1.0);
})");
    ISFShaderManager manager;
    initialize(manager);

    // The list keeps no program the cache gives back: the first play loads it, and keeps it.
    const ISFSceneLoad first = manager.loadScene("solid.fs");
    EXPECT_EQ(first.status, ISFSceneLoad::Status::compiling);
    EXPECT_EQ(first.file, "solid.fs");
    ASSERT_TRUE(sceneOf(manager, "solid.fs"));
    const ISFSceneLoad again = manager.loadScene("solid.fs");
    EXPECT_EQ(again.status, ISFSceneLoad::Status::ready);
    ISFTextureSource source("solid.fs", again.scene, clock);
    EXPECT_EQ(source.preferredFPS(), 60);
    EXPECT_FALSE(source.needsFPSUpdate());
    EXPECT_FALSE(source.cachedFrame());
    source.setup(gl.gl());
    const auto frame = source.frame(0, QSizeF(1280, 720));
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->size, QSizeF(1280, 720));
    EXPECT_FALSE(frame->isVideoRange);
    EXPECT_EQ(GeneratorTesting::readPicture(gl.gl(), *frame).size(), QSize(1280, 720));
    EXPECT_EQ(source.cachedFrame()->texture, frame->texture);

    const ISFSceneLoad broken = manager.loadScene("broken.fs");
    EXPECT_EQ(broken.status, ISFSceneLoad::Status::failed);
    EXPECT_FALSE(broken.scene);
    EXPECT_EQ(broken.error, find(manager, "broken.fs")->compilationError);
    // The warning about unset belongs to an earlier line of the shader than the error about
    // nonsense, so a log in source order would put the warning first. Only the first line is
    // checked here, because it must carry the error.
    const QString firstLine = broken.error.section('\n', 0, 0);
    EXPECT_TRUE(
        firstLine.startsWith("Shader compilation failed: Shader \"broken.fs\" failed to compile: "))
        << broken.error.toStdString();
    EXPECT_TRUE(firstLine.contains("error") && firstLine.contains("nonsense"))
        << broken.error.toStdString();
    EXPECT_TRUE(broken.error.contains("unset")) << "the warning follows";
    // That prefix marks names of the code put around the shader, such as isf_FragNormCoord, which
    // this shader does not use.
    EXPECT_FALSE(broken.error.contains("isf_")) << broken.error.toStdString();
}

TEST_F(ISFShaderManagerTest, ShadersAreNamedByFileNameAndOnlyListedOnesAreReached) {
    write("Glow.isf", solidShader("0.0, 0.0, 1.0, 1.0"));
    write("Glow.fs", solidShader("1.0, 0.0, 0.0, 1.0"));
    write("Glow.FRAG", solidShader("0.0, 1.0, 0.0, 1.0"));
    write("notes.txt", "not a shader");
    write(".hidden.fs", solidShader("1.0, 1.0, 1.0, 1.0"));
    ISFShaderManager manager;

    // By name only until the manager has its GPU thread.
    ASSERT_EQ(manager.shaders().size(), 3);
    for (const ISFShaderInfo& info : manager.shaders()) {
        EXPECT_EQ(info.displayName, "Glow");
        EXPECT_EQ(info.isfType, ISFShaderType::source);
    }
    // Before initialize a listed shader answers failed, not compiling, so a caller does not wait
    // for a scene that will not come.
    EXPECT_EQ(manager.loadScene("Glow.fs").status, ISFSceneLoad::Status::failed);

    initialize(manager);
    ASSERT_EQ(manager.shaders().size(), 3);
    EXPECT_EQ(draw(manager, "Glow"), std::vector<QColor>{QColor(255, 0, 0)}); // .fs first
    EXPECT_EQ(draw(manager, "Glow.FRAG"), std::vector<QColor>{QColor(0, 255, 0)});
    // An id is looked up in the list and not used as a path: neither a path leading back to a
    // shader nor an existing dot file is reached.
    EXPECT_EQ(manager.loadScene("../ISF/Glow.fs").status, ISFSceneLoad::Status::notListed);
    EXPECT_EQ(manager.loadScene(".hidden.fs").status, ISFSceneLoad::Status::notListed);

    manager.removeShader("Glow.fs");
    EXPECT_FALSE(QFile::exists(folder.filePath("Glow.fs")));
    EXPECT_TRUE(QFile::exists(folder.filePath("Glow.isf")));
    EXPECT_EQ(manager.shaders().size(), 2);
    // With Glow.fs gone, the bare name goes to Glow.isf, blue, ahead of Glow.FRAG, green. The list
    // has shrunk without a wait for another scan.
    EXPECT_EQ(draw(manager, "Glow"), std::vector<QColor>{QColor(0, 0, 255)});
    manager.removeShader("notes.txt");
    EXPECT_TRUE(QFile::exists(folder.filePath("notes.txt")));
}

TEST_F(ISFShaderManagerTest, ImportNeverReplacesADifferentFileUnasked) {
    ISFShaderManager manager;
    initialize(manager);
    QTemporaryDir source;
    const QString red = TestFiles::write(source.filePath("Glow.fs"), solidShader("1, 0, 0, 1"));
    const QString text = TestFiles::write(source.filePath("Glow.txt"), solidShader("1, 0, 0, 1"));

    // The contents are those of a good shader; the extension alone makes this import fail.
    EXPECT_EQ(manager.importShader(text).outcome, ShaderFolder::ImportOutcome::failed);
    EXPECT_EQ(manager.importShader(red).outcome, ShaderFolder::ImportOutcome::imported);
    ASSERT_TRUE(waitUntil([&] { return !manager.isScanning(); }));
    EXPECT_EQ(manager.shaders().size(), 1);

    // The same file name now holds green. Without Replace::yes the folder's copy must stay red,
    // byte for byte; with it, the drawn pixel must be green, so the program of the old text is not
    // used again.
    TestFiles::write(red, solidShader("0, 1, 0, 1"));
    EXPECT_EQ(manager.importShader(red).outcome, ShaderFolder::ImportOutcome::nameTaken);
    EXPECT_EQ(TestFiles::read(folder.filePath("Glow.fs")), solidShader("1, 0, 0, 1"));
    EXPECT_EQ(manager.importShader(red, ShaderFolder::Replace::yes).outcome,
              ShaderFolder::ImportOutcome::imported);
    ASSERT_TRUE(waitUntil([&] { return !manager.isScanning(); }));
    EXPECT_EQ(draw(manager, "Glow.fs"), std::vector<QColor>{QColor(0, 255, 0)});
}

TEST_F(ISFShaderManagerTest, ImportedPicturesAreDrawnAndOnlyFilesOfTheFolderAreRead) {
    // One column, two rows: red above green. The output's rows 0 and 8 sample at 8.5 / 9 and 0.5 /
    // 9 of the height, far from the middle where the two colours could blend.
    QImage stripes(1, 2, QImage::Format_RGBA8888);
    stripes.setPixelColor(0, 0, Qt::red);
    stripes.setPixelColor(0, 1, Qt::green);
    ASSERT_TRUE(folder.mkpath("pics"));
    ASSERT_TRUE(stripes.save(folder.filePath("pics/stripes.png")));
    QTemporaryDir elsewhere;
    ASSERT_TRUE(stripes.save(elsewhere.filePath("secret.png")));
    // The link itself lies in the folder but its target does not, so a check of the written path
    // alone would accept it.
    ASSERT_TRUE(QFile::link(elsewhere.filePath("secret.png"), folder.filePath("outside.png")));
    write("notapicture.png", "plain text");
    // 4097 by 1 pixels: one past the limit on one side, while the pixel count stays small. Its
    // contents do not matter, as it must be refused for its size.
    ASSERT_TRUE(QImage(ISFImportedImages::maxSide + 1, 1, QImage::Format_RGBA8888)
                    .save(folder.filePath("wide.png")));

    const auto importing = [](const QByteArray& path) {
        return R"(/*{"IMPORTED": {"picture": {"PATH": ")" + path + R"("}}}*/
void main() { gl_FragColor = IMG_THIS_NORM_PIXEL(picture); })";
    };
    write("stripes.fs", importing("pics/stripes.png"));
    write("size.fs", R"(/*{"IMPORTED": {"picture": {"PATH": "pics/stripes.png"}}}*/
void main() { gl_FragColor = vec4(_picture_imgSize / 4.0, _picture_imgRect.w, 1.0); })");
    const std::pair<const char*, const char*> failing[] = {
        {"outside.fs", "(outside.png) is not a file in the shader's folder"},
        {"missing.fs", "(missing.png) is not a file in the shader's folder"},
        {"notapicture.fs", "could not be read"},
        {"wide.fs", "is larger than 4096 by 4096 pixels"},
    };
    for (const auto& [file, errorPart] : failing)
        write(file, importing(QByteArray(file).replace(".fs", ".png")));
    ISFShaderManager manager;
    initialize(manager);

    // The picture's top row shows at the top of the output.
    EXPECT_EQ(draw(manager, "stripes.fs", 1, {0, 0}), std::vector<QColor>{QColor(Qt::red)});
    EXPECT_EQ(draw(manager, "stripes.fs", 1, {0, 8}), std::vector<QColor>{QColor(Qt::green)});
    EXPECT_EQ(find(manager, "stripes.fs")->compilationError, std::nullopt);
    // The picture is 1 by 2 pixels: 1 / 4 gives 64, 2 / 4 gives 128, and a full rectangle ends at
    // 1, which gives 255.
    const auto size = draw(manager, "size.fs");
    ASSERT_EQ(size.size(), 1u);
    EXPECT_NEAR(size[0].red(), 64, 1);
    EXPECT_NEAR(size[0].green(), 128, 1);
    EXPECT_EQ(size[0].blue(), 255);
    for (const auto& [file, errorPart] : failing) {
        SCOPED_TRACE(file);
        const ISFShaderInfo* info = find(manager, file);
        ASSERT_TRUE(info);
        ASSERT_TRUE(info->compilationError);
        EXPECT_TRUE(info->compilationError->contains(errorPart))
            << info->compilationError->toStdString();
        EXPECT_TRUE(draw(manager, file).empty());
    }
}

// A later start finds every program in the cache: the list is made without compiling, and a
// song's first play loads its program from there and draws.
TEST_F(ISFShaderManagerTest, ALaterStartTakesTheProgramsFromTheCache) {
    // A text no cache of the driver has seen: its programs are made afresh in this process.
    const QByteArray blue = QByteArray::number(QRandomGenerator::global()->bounded(64) + 128);
    write("unseen.fs",
          "/*{}*/\nvoid main() { gl_FragColor = vec4(0.0, 0.0, " + blue + ".0 / 255.0, 1.0); }");
    {
        ISFShaderManager first;
        initialize(first);
    }
    ISFShaderManager later;
    initialize(later);
    EXPECT_EQ(find(later, "unseen.fs")->compilationError, std::nullopt);
    EXPECT_EQ(draw(later, "unseen.fs"), std::vector<QColor>{QColor(0, 0, blue.toInt())});
}

// A scan compiles on half the processors, four at the most, and on two threads at the least: on
// a small machine one thread waits for the live output's picture, or for a processor, while the
// other compiles.
TEST(ISFShaderManagerScanThreadsTest, HalfTheProcessorsBetweenTwoAndFour) {
    // Half of 1 or 3 processors rounds down to 0 or 1 and is raised to 2; 6 gives 3; half of 64 is
    // 32 and is cut to 4.
    const std::vector<std::pair<int, int>> cases{{1, 2}, {2, 2}, {3, 2}, {4, 2},
                                                 {6, 3}, {8, 4}, {64, 4}};
    for (const auto& [processors, threads] : cases)
        EXPECT_EQ(ISFShaderManager::scanThreadCount(processors), threads)
            << processors << " processors";
}
