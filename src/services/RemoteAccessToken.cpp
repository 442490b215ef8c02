#include "services/RemoteAccessToken.h"

#include "platform/UserDefaults.h"

#include <QRandomGenerator>

namespace {

constexpr qsizetype tokenBytes = 16;

bool looksLikeToken(const QString& text) {
    if (text.size() != tokenBytes * 2)
        return false;
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
    });
}

} // namespace

RemoteAccessToken::RemoteAccessToken(UserDefaults& defaults) : defaults_(defaults) {
    // A token an earlier run stored, perhaps in a file that others can read.
    if (defaults_.contains(QLatin1String(settingsKey)))
        defaults_.makePrivate();
}

std::optional<QByteArray> RemoteAccessToken::stored() const {
    const std::optional<QString> text = defaults_.stringValue(QLatin1String(settingsKey));
    if (!text || !looksLikeToken(*text))
        return std::nullopt;
    return text->toLatin1();
}

QByteArray RemoteAccessToken::value() {
    if (const std::optional<QByteArray> token = stored())
        return *token;
    renew();
    return stored().value_or(QByteArray());
}

void RemoteAccessToken::renew() {
    QByteArray random(tokenBytes, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(random.data()),
                                          tokenBytes / sizeof(quint32));
    store(random.toHex());
}

bool RemoteAccessToken::matches(QByteArrayView candidate) const {
    const std::optional<QByteArray> token = stored();
    if (!token)
        return false;
    // Every byte is looked at whatever the others hold; only the length is told early, and the
    // length of every token is the same.
    if (candidate.size() != token->size())
        return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < token->size(); ++i)
        difference |= static_cast<unsigned char>(token->at(i) ^ candidate.at(i));
    return difference == 0;
}

void RemoteAccessToken::store(const QByteArray& token) {
    // Only in memory until the store writes it, which it does now, as the user's alone.
    defaults_.setString(QLatin1String(settingsKey), QString::fromLatin1(token));
    defaults_.makePrivate();
}
