/*
 * Fills the ISF library's folder with shader files built from five templates, each given its own
 * `seed` constant. Construction points the XDG data and cache variables at a temporary folder and
 * then writes the files; write() can run again later to put another run's texts under the same
 * names. Separately, a namespace-scope initialiser moves the driver's shader cache to a second
 * temporary folder before main() runs.
 */
#include "GeneratedISFLibrary.h"

#include "sources/ISFShaderManager.h"

#include <QDir>
#include <QFile>

namespace {

// The driver's shader cache is chosen when the first context is made: before main().
QTemporaryDir& driverCache() {
    // A function-local static, so the folder exists by the time the initialiser below asks for it
    // during static initialisation.
    static QTemporaryDir folder;
    return folder;
}
const bool isDriverCachePrivate = [] {
    return qputenv("MESA_SHADER_CACHE_DIR", QFile::encodeName(driverCache().path()));
}();

// One shader of the generated library; `seed` makes its text (and so its program) its own.
QByteArray generatedShader(int index, const QByteArray& seed) {
    // `seed` is pasted in as a GLSL literal, so it must read as a float, such as "3.5".
    const QByteArray constant = "const float seed = " + seed + ";\n";
    // The loop in fbm() has a constant bound of 8 and breaks at `octaves`, so the count can come
    // from a shader input. Four octaves add up to at most 0.5 + 0.25 + 0.125 + 0.0625 = 0.9375.
    const QByteArray noise = R"(
float hash(vec2 p) { return fract(sin(dot(p, vec2(12.9898, 78.233)) + seed) * 43758.5453); }
float noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1, 0)), u.x),
               mix(hash(i + vec2(0, 1)), hash(i + vec2(1, 1)), u.x), u.y);
}
float fbm(vec2 p, int octaves) {
    float sum = 0.0, amplitude = 0.5;
    for (int octave = 0; octave < 8; ++octave) {
        if (octave >= octaves) break;
        sum += amplitude * noise(p);
        p = p * 2.03 + vec2(1.7, 9.2);
        amplitude *= 0.5;
    }
    return sum;
}
)";
    // The kinds take turns: 200 shaders give 40 of each, and index 7 is a filter. A library of
    // fewer than five lacks the later kinds.
    switch (index % 5) {
    case 0: // a generator with every kind of input
        return R"(/*{"DESCRIPTION": "generated field", "CATEGORIES": ["Generator"],
"INPUTS": [{"NAME": "speed", "TYPE": "float", "DEFAULT": 0.5, "MIN": 0.0, "MAX": 2.0},
{"NAME": "tint", "TYPE": "color", "DEFAULT": [0.2, 0.6, 1.0, 1.0]},
{"NAME": "center", "TYPE": "point2D", "DEFAULT": [0.5, 0.5]},
{"NAME": "octaves", "TYPE": "long", "VALUES": [2, 4, 6], "LABELS": ["2", "4", "6"], "DEFAULT": 4},
{"NAME": "invert", "TYPE": "bool", "DEFAULT": false}]}*/
)" + constant + noise +
               R"(void main() {
    vec2 p = (isf_FragNormCoord - center) * vec2(RENDERSIZE.x / RENDERSIZE.y, 1.0) * 4.0;
    float v = fbm(p + TIME * speed, octaves);
    vec3 colour = mix(vec3(0.0), tint.rgb, smoothstep(0.2, 0.8, v));
    gl_FragColor = vec4(invert ? 1.0 - colour : colour, 1.0);
})";
    case 1: // a generator that draws into a persistent float buffer
        // The first pass reads what it left in `trail` on the frame before, so a spot fades by
        // `decay` each frame: at 0.95 it is down to about half after 14 frames. The second pass
        // only copies the buffer to the output.
        return R"(/*{"DESCRIPTION": "generated trails", "CATEGORIES": ["Generator", "Feedback"],
"INPUTS": [{"NAME": "decay", "TYPE": "float", "DEFAULT": 0.95}],
"PASSES": [{"TARGET": "trail", "PERSISTENT": true, "FLOAT": true}, {}]}*/
)" + constant + noise +
               R"(void main() {
    if (PASSINDEX == 0) {
        vec2 head = vec2(fbm(vec2(TIME, seed), 4), fbm(vec2(seed, TIME), 4));
        float spot = smoothstep(0.05, 0.0, distance(isf_FragNormCoord, head));
        gl_FragColor = max(IMG_THIS_PIXEL(trail) * decay, vec4(spot));
    } else {
        gl_FragColor = vec4(IMG_THIS_NORM_PIXEL(trail).rgb, 1.0);
    }
})";
    case 2: // a filter: a small blur of its input picture
        // This kind leaves out the noise functions and uses `seed` in the blur's weights instead.
        // With a positive seed that term also keeps the divisor above zero when `radius` is 0,
        // where nearly all the weight falls on the centre pixel.
        return R"(/*{"DESCRIPTION": "generated blur", "CATEGORIES": ["Blur"],
"INPUTS": [{"NAME": "inputImage", "TYPE": "image"},
{"NAME": "radius", "TYPE": "float", "DEFAULT": 2.0, "MIN": 0.0, "MAX": 8.0}]}*/
)" + constant + R"(void main() {
    vec2 texel = 1.0 / IMG_SIZE(inputImage);
    vec4 sum = vec4(0.0);
    float weights = 0.0;
    for (int x = -3; x <= 3; ++x) {
        for (int y = -3; y <= 3; ++y) {
            float weight = exp(-float(x * x + y * y) / (2.0 * radius * radius + seed * 0.0001));
            sum += weight * IMG_NORM_PIXEL(inputImage, isf_FragNormCoord + vec2(x, y) * texel);
            weights += weight;
        }
    }
    gl_FragColor = sum / weights;
})";
    case 3: // a transition
        // ISF takes a shader for a transition by these three inputs, so their names must stay as
        // they are.
        return R"(/*{"DESCRIPTION": "generated wipe", "CATEGORIES": ["Wipe"],
"INPUTS": [{"NAME": "startImage", "TYPE": "image"}, {"NAME": "endImage", "TYPE": "image"},
{"NAME": "progress", "TYPE": "float", "DEFAULT": 0.5}]}*/
)" + constant + noise +
               R"(void main() {
    float edge = fbm(isf_FragNormCoord * 6.0, 5);
    float t = smoothstep(progress - 0.1, progress + 0.1, edge);
    gl_FragColor = mix(IMG_THIS_PIXEL(startImage), IMG_THIS_PIXEL(endImage), t);
})";
    default: // passes at half size
        // The order of the passes matters: `small` is drawn first, `blurred` reads it, and the
        // last pass adds both to the output. The blur takes nine samples of equal weight, from -4
        // to 4, hence the division by 9.
        return R"(/*{"DESCRIPTION": "generated glow", "CATEGORIES": ["Generator", "Glow"],
"PASSES": [{"TARGET": "small", "WIDTH": "$WIDTH / 2.0", "HEIGHT": "$HEIGHT / 2.0"},
{"TARGET": "blurred", "WIDTH": "$WIDTH / 2.0", "HEIGHT": "$HEIGHT / 2.0"}, {}]}*/
)" + constant + noise +
               R"(void main() {
    if (PASSINDEX == 0) {
        gl_FragColor = vec4(vec3(step(0.6, fbm(isf_FragNormCoord * 8.0 + TIME, 6))), 1.0);
    } else if (PASSINDEX == 1) {
        vec4 sum = vec4(0.0);
        for (int i = -4; i <= 4; ++i)
            sum += IMG_NORM_PIXEL(small, isf_FragNormCoord + vec2(float(i) / RENDERSIZE.x, 0.0));
        gl_FragColor = sum / 9.0;
    } else {
        gl_FragColor = IMG_THIS_NORM_PIXEL(blurred) + 0.5 * IMG_THIS_NORM_PIXEL(small);
    }
})";
    }
}

} // namespace

GeneratedISFLibrary::GeneratedISFLibrary(int run) {
    // Both variables must be set before write() asks for the library's folder. They are not put
    // back afterwards, while the folder goes with this object, so keep it alive as long as the
    // library is in use.
    qputenv("XDG_DATA_HOME", QFile::encodeName(home_.filePath("data")));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(home_.filePath("cache")));
    write(run);
}

void GeneratedISFLibrary::write(int run) {
    const QDir folder(ISFShaderManager::defaultStorageDirectory());
    // The folder and its missing parents are created, since a fresh data home is empty.
    folder.mkpath(".");
    for (int index = 0; index < shaderCount(); ++index)
        writeShader(folder.filePath(QStringLiteral("Generated %1.fs").arg(index)), index, run);
}

void GeneratedISFLibrary::writeShader(const QString& path, int index, int run) {
    QFile file(path);
    // WriteOnly empties an existing file, so a later run replaces the text under the same name.
    file.open(QIODevice::WriteOnly);
    // Run 3 and index 4 give the seed "3.5". It is the text that is unique, not the number: in run
    // 1, indices 0 and 9 give "1.1" and "1.10".
    file.write(generatedShader(index, QByteArray::number(run) + "." + QByteArray::number(index + 1)));
}

int GeneratedISFLibrary::shaderCount() {
    bool isNumber = false;
    const int count = qEnvironmentVariableIntValue("CORVANEL_BENCH_ISF_COUNT", &isNumber);
    // An unset variable, text that is not a number, zero and negative counts all fall back to 200.
    return isNumber && count > 0 ? count : 200;
}

bool GeneratedISFLibrary::hasPrivateDriverCache() {
    return isDriverCachePrivate;
}
