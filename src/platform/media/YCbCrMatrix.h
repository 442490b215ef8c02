#pragma once

// The matrix by which a picture's YCbCr values were made from RGB: BT.601 for standard
// definition, BT.709 for high definition, BT.2020 for wide gamut.
enum class YCbCrMatrix { bt601, bt709, bt2020 };

// The shares of red and blue in the luma of a matrix (Kr, Kb); green has the rest.
struct LumaWeights {
    double red;
    double blue;
};

constexpr LumaWeights lumaWeights(YCbCrMatrix matrix) {
    switch (matrix) {
    case YCbCrMatrix::bt601:
        return {0.299, 0.114};
    case YCbCrMatrix::bt2020:
        return {0.2627, 0.0593};
    case YCbCrMatrix::bt709:
        break;
    }
    return {0.2126, 0.0722};
}
