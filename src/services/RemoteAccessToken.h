#pragma once

#include <QByteArray>

#include <optional>

class UserDefaults;

// The secret that the dashboard's address carries: whoever holds it may read the status and
// use the control routes. Made on first use from the system's secure random source (128 bits,
// written as 32 hexadecimal digits) and kept in the settings store, whose file is then the
// user's alone, at every moment: from before the token's first byte is written, and, for a file
// an earlier run wrote, from the token's construction on. A new one revokes every address given
// out before. It is never logged. Main thread, but for `matches`.
class RemoteAccessToken {
public:
    static constexpr const char* settingsKey = "healthServerToken";

    explicit RemoteAccessToken(UserDefaults& defaults);

    // The stored token, made and stored first when there is none (or the stored one is not a
    // token this class made).
    QByteArray value();
    // Replaces the token with a new one.
    void renew();
    // Any thread: whether the text is the token, compared in a time that does not depend on
    // where they first differ. Before a token is made nothing is.
    bool matches(QByteArrayView candidate) const;

private:
    // The stored token, when there is one this class made.
    std::optional<QByteArray> stored() const;
    void store(const QByteArray& token);

    UserDefaults& defaults_;
};
