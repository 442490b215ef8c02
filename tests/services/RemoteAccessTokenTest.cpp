#include "services/RemoteAccessToken.h"

#include "support/TemporaryDefaults.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// The file's permission bits, as `ls -l` shows them.
unsigned permissionBits(const QString& path) {
    struct stat status {};
    ::stat(QFile::encodeName(path).constData(), &status);
    return status.st_mode & 0777U;
}

} // namespace

TEST(RemoteAccessTokenTest, IsMadeOnceAndKeptInTheUsersOwnStore) {
    TemporaryDefaults defaults;
    const QByteArray token = RemoteAccessToken(defaults.store).value();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$"))
                    .match(QString::fromLatin1(token))
                    .hasMatch());
    EXPECT_EQ(RemoteAccessToken(defaults.store).value(), token);
    EXPECT_EQ(defaults.store.stringValue(QStringLiteral("healthServerToken")),
              QString::fromLatin1(token));
    EXPECT_EQ(permissionBits(defaults.store.filePath()), 0600U);

    // Later writes of the store keep the file the user's alone.
    defaults.store.setBool(QStringLiteral("healthServerEnabled"), true);
    ASSERT_TRUE(defaults.store.flush());
    EXPECT_EQ(permissionBits(defaults.store.filePath()), 0600U);
}

TEST(RemoteAccessTokenTest, RenewingRevokesTheOldToken) {
    TemporaryDefaults defaults;
    RemoteAccessToken token(defaults.store);
    const QByteArray old = token.value();
    EXPECT_TRUE(token.matches(old));
    token.renew();
    EXPECT_NE(token.value(), old);
    EXPECT_FALSE(token.matches(old));
    EXPECT_TRUE(token.matches(token.value()));
}

TEST(RemoteAccessTokenTest, OnlyTheWholeTokenMatches) {
    TemporaryDefaults defaults;
    RemoteAccessToken token(defaults.store);
    const QByteArray value = token.value();
    for (const QByteArray& wrong :
         {QByteArray(), value.chopped(1), value + '0', value.toUpper(), QByteArray(32, '0')})
        EXPECT_FALSE(token.matches(wrong)) << wrong.constData();
}

TEST(RemoteAccessTokenTest, AStoredValueThatIsNoTokenIsReplaced) {
    TemporaryDefaults defaults;
    defaults.store.setString(QStringLiteral("healthServerToken"), QStringLiteral("guessable"));
    RemoteAccessToken token(defaults.store);
    EXPECT_EQ(token.value().size(), 32);
    EXPECT_FALSE(token.matches("guessable"));
}
