/*
 * Checks that planes uploaded straight from foreign memory reach their textures byte for byte. For
 * four combinations of layout and in-place plane count, the test builds a frame, points its first
 * planes into one shared padded buffer, fills the frame's remaining planes, uploads the frame and
 * reads the textures back. The expected bytes come from that buffer or from the frame's own
 * planes, and the two differ in how far apart their rows lie.
 */
#include "render/VideoFrameUploader.h"

#include "platform/media/VideoFrame.h"
#include "support/OffscreenGl.h"

#include <QOpenGLFunctions_4_3_Core>

#include <gtest/gtest.h>

namespace {

// Every byte of a texture's level 0, rows packed.
std::vector<uint8_t> textureBytes(QOpenGLFunctions_4_3_Core* gl, GLuint texture, GLenum format,
                                  GLenum type, size_t size) {
    // The size passed in must cover the whole level, because glGetTexImage writes without knowing
    // the vector's length. A pack alignment of 1 keeps the rows tight: with the default of 4, rows
    // of 18 one-byte texels would take 20 bytes each and upset the row arithmetic of the
    // comparison.
    std::vector<uint8_t> bytes(size);
    gl->glBindTexture(GL_TEXTURE_2D, texture);
    gl->glPixelStorei(GL_PACK_ALIGNMENT, 1);
    gl->glGetTexImage(GL_TEXTURE_2D, 0, format, type, bytes.data());
    gl->glBindTexture(GL_TEXTURE_2D, 0);
    return bytes;
}

// Planes read in place sit in the decoder's memory with rows further apart than the picture is
// wide: each row reaches its texture row whole, from where it starts, and the planes of the
// frame's own next to them as they are.
TEST(VideoFrameUploaderTest, PlanesReadInPlaceArriveRowForRowWhateverTheirRowDistance) {
    OffscreenGl context;
    ASSERT_TRUE(context.isValid());
    auto* gl = context.gl();
    struct Case {
        VideoFrameLayout layout;
        int inPlaceCount;
        GLenum type;
    };
    const Case cases[] = {{VideoFrameLayout::Nv12, 1, GL_UNSIGNED_BYTE},
                          {VideoFrameLayout::Nv12, 2, GL_UNSIGNED_BYTE},
                          {VideoFrameLayout::P010, 2, GL_UNSIGNED_SHORT},
                          {VideoFrameLayout::P010LowBits, 1, GL_UNSIGNED_SHORT}};
    const int width = 18, height = 6, padding = 24;
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.layout));
        SCOPED_TRACE(c.inPlaceCount);
        VideoFrame frame;
        frame.resize(c.layout, width, height, c.inPlaceCount);
        // The decoder's memory: every byte tells its plane, row and place in the row.
        auto decoded = std::make_shared<std::vector<uint8_t>>();
        std::vector<size_t> starts;
        for (int plane = 0; plane < c.inPlaceCount; ++plane) {
            // Offsets are kept instead of pointers, because the resize below may move the buffer.
            starts.push_back(decoded->size());
            decoded->resize(decoded->size() +
                            size_t(frame.planeStride(plane) + padding) *
                                size_t(frame.planeHeight(plane)));
        }
        // As 7 is odd, the values repeat only after 256 bytes: index 36 gives 255 and index 37
        // wraps to 6.
        for (size_t index = 0; index < decoded->size(); ++index)
            (*decoded)[index] = uint8_t(index * 7 + 3);
        // The pointers are taken after the last resize, so they stay valid through upload and
        // comparison.
        for (int plane = 0; plane < c.inPlaceCount; ++plane)
            frame.readInPlace(plane, decoded->data() + starts[size_t(plane)],
                              frame.planeStride(plane) + padding, decoded);
        for (int plane = c.inPlaceCount; plane < frame.planeCount(); ++plane)
            for (size_t index = 0; index < frame.planes[plane].size(); ++index)
                frame.planes[plane][index] = uint8_t(index * 5 + 1);

        VideoFrameUploader uploader(gl);
        const auto uploaded = uploader.upload(frame);
        ASSERT_TRUE(uploaded.has_value());
        const GLuint textures[] = {uploaded->texture, uploaded->chromaTexture};
        for (int plane = 0; plane < frame.planeCount(); ++plane) {
            SCOPED_TRACE(plane);
            const size_t rowBytes = size_t(frame.planeStride(plane));
            const auto bytes = textureBytes(gl, textures[plane], plane == 0 ? GL_RED : GL_RG,
                                            c.type, rowBytes * size_t(frame.planeHeight(plane)));
            for (int row = 0; row < frame.planeHeight(plane); ++row) {
                // With a stride of 18 bytes, row 2 of an in-place plane starts 2 * (18 + 24) = 84
                // bytes into the plane, and row 2 of a plane of the frame's own starts at byte 36.
                const uint8_t* expected =
                    plane < c.inPlaceCount
                        ? decoded->data() + starts[size_t(plane)] + size_t(row) * (rowBytes + padding)
                        : frame.planes[plane].data() + size_t(row) * rowBytes;
                ASSERT_TRUE(std::equal(expected, expected + rowBytes,
                                       bytes.begin() + long(size_t(row) * rowBytes)))
                    << "row " << row;
            }
        }
    }
    EXPECT_EQ(gl->glGetError(), GLenum(GL_NO_ERROR));
}

} // namespace
