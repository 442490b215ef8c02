/*
 * Works out an arithmetic text with $variables, such as "$WIDTH/2", as a double, or gives nothing
 * when the text is malformed or the result is not finite. The parser computes while it reads and
 * builds no tree: sum() calls product(), which calls factor(), which returns to sum() for brackets
 * and function arguments. They share position_, which only moves forward. A fault at any depth is
 * thrown and ends the whole evaluation in evaluate().
 */
#include "sources/ISFSizeExpression.h"

#include <cmath>

namespace {

// Far deeper than any real size needs; keeps hostile text from exhausting the stack.
constexpr int maxDepth = 64;

// Carries no detail, since evaluate() reports each fault alike, as an empty result.
struct SizeExpressionFault {};

// Recursive descent over: sum = product (("+"|"-") product)*; product = factor (("*"|"/")
// factor)*; factor = ("+"|"-") factor | number | $variable | function "(" arguments ")" |
// "(" sum ")".
class SizeExpressionParser {
public:
    SizeExpressionParser(const QString& text, const QHash<QString, double>& variables)
        : text_(text), variables_(variables) {}

    // Text left after a complete sum is a fault: "2 3" stops behind the 2 and is refused rather
    // than read as 2.
    double parseAll() {
        const double value = sum(0);
        skipSpaces();
        if (position_ != text_.size())
            throw SizeExpressionFault{};
        return value;
    }

private:
    // Looping instead of recursing groups from the left: "10-4-3" is (10-4)-3 = 3. The depth is
    // passed on unchanged, so a long chain of terms does not count as nesting.
    double sum(int depth) {
        double value = product(depth);
        while (true) {
            if (take(u'+'))
                value += product(depth);
            else if (take(u'-'))
                value -= product(depth);
            else
                return value;
        }
    }

    // Binds tighter than sum(), so "2+3*4" is 14. Dividing by zero raises no fault here; it gives
    // an infinity or NaN, which evaluate() refuses if it reaches the result.
    double product(int depth) {
        double value = factor(depth);
        while (true) {
            if (take(u'*'))
                value *= factor(depth);
            else if (take(u'/'))
                value /= factor(depth);
            else
                return value;
        }
    }

    double factor(int depth) {
        // Signs, brackets and function arguments each add one level: 64 nested brackets around a
        // number pass, 65 do not.
        if (depth > maxDepth)
            throw SizeExpressionFault{};
        if (take(u'-'))
            return -factor(depth + 1);
        if (take(u'+'))
            return factor(depth + 1);
        if (take(u'(')) {
            const double value = sum(depth + 1);
            expect(u')');
            return value;
        }
        skipSpaces();
        if (take(u'$')) {
            // The name must follow the $ directly, as word() skips no spaces, and its letter case
            // has to match the key.
            const auto variable = variables_.constFind(word());
            if (variable == variables_.constEnd())
                throw SizeExpressionFault{};
            return *variable;
        }
        if (position_ < text_.size() && (text_[position_].isDigit() || text_[position_] == u'.'))
            return number();
        // What remains can only be a function: a bare name without $ fails at the missing bracket.
        return function(word(), depth);
    }

    // The number of arguments selects the set of names, and the name is checked after they are
    // read. So "pow(2,3)" is 8, while "min(4)" and "abs(1,2)" are faults.
    double function(const QString& name, int depth) {
        expect(u'(');
        const double first = sum(depth + 1);
        if (take(u',')) {
            const double second = sum(depth + 1);
            expect(u')');
            if (name == QLatin1String("min"))
                return std::min(first, second);
            if (name == QLatin1String("max"))
                return std::max(first, second);
            if (name == QLatin1String("pow"))
                return std::pow(first, second);
            throw SizeExpressionFault{};
        }
        expect(u')');
        if (name == QLatin1String("abs"))
            return std::abs(first);
        if (name == QLatin1String("ceil"))
            return std::ceil(first);
        if (name == QLatin1String("floor"))
            return std::floor(first);
        if (name == QLatin1String("round"))
            return std::round(first);
        if (name == QLatin1String("sqrt"))
            return std::sqrt(first);
        throw SizeExpressionFault{};
    }

    double number() {
        const qsizetype start = position_;
        while (position_ < text_.size() && (text_[position_].isDigit() || text_[position_] == u'.'))
            ++position_;
        bool isNumber = false;
        const double value = text_.mid(start, position_ - start).toDouble(&isNumber);
        if (!isNumber)
            throw SizeExpressionFault{};
        return value;
    }

    QString word() {
        const qsizetype start = position_;
        while (position_ < text_.size() &&
               (text_[position_].isLetterOrNumber() || text_[position_] == u'_'))
            ++position_;
        if (position_ == start)
            throw SizeExpressionFault{};
        return text_.mid(start, position_ - start);
    }

    void skipSpaces() {
        while (position_ < text_.size() && text_[position_].isSpace())
            ++position_;
    }

    // Skips spaces even when the character does not match, which is harmless to the next attempt
    // and allows spaces around operators.
    bool take(char16_t character) {
        skipSpaces();
        if (position_ < text_.size() && text_[position_] == character) {
            ++position_;
            return true;
        }
        return false;
    }

    void expect(char16_t character) {
        if (!take(character))
            throw SizeExpressionFault{};
    }

    // References, not copies: the text and the variables must outlive the parser, as they do in
    // evaluate(), where it lives for one statement.
    const QString& text_;
    const QHash<QString, double>& variables_;
    qsizetype position_ = 0;
};

} // namespace

namespace ISFSizeExpression {

std::optional<double> evaluate(const QString& expression, const QHash<QString, double>& variables) {
    try {
        const double value = SizeExpressionParser(expression, variables).parseAll();
        // Catches what the arithmetic lets through, such as "1/0" or "sqrt(-1)".
        if (!std::isfinite(value))
            return std::nullopt;
        return value;
    } catch (const SizeExpressionFault&) {
        return std::nullopt;
    }
}

} // namespace ISFSizeExpression
