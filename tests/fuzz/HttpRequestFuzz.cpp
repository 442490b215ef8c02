// libFuzzer target: random bytes through the remote-control server's request reader, cut into
// two pieces at a point the input chooses, then the read path through the note reader and the
// answer's JSON text. Built and run by scripts/fuzz; not part of the test programs.
#include "services/HttpRequestReader.h"
#include "services/JsonStringLiteral.h"
#include "triggers/NoteText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const QByteArrayView bytes(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    const qsizetype cut = std::min<qsizetype>(data[0], bytes.size());
    HttpRequestReader reader;
    reader.append(bytes.first(cut));
    reader.append(bytes.sliced(cut));
    const HttpRequest request = reader.request().value_or(HttpRequestReader::parse(bytes));
    static_cast<void>(NoteText::parse(request.path));
    static_cast<void>(request.queryValue("token"));
    static_cast<void>(JsonStringLiteral::withMarkupEscaped(JsonStringLiteral::write(
        QString::fromUtf8(request.path), JsonStringLiteral::Escape::slash)));
    return 0;
}
