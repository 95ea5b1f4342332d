/*
 * Checks the update feature from its parts up to a whole request: comparing version numbers,
 * reading the body of a reply, deciding whether a check is due, and fetching over TLS. The first
 * three are plain calls driven by tables. For the fourth, the fixture starts an https server
 * inside the test process, gives its self-signed certificate to the checker, and check() waits for
 * the finished signal. The server answers from the test's own event loop, so that loop has to keep
 * running during the wait.
 */
#include "prefs/UpdateChecker.h"
#include "prefs/UpdateSchedule.h"
#include "prefs/VersionNumber.h"

#include "TempDir.h"

#include <QProcess>
#include <QSignalSpy>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTest>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

TEST(VersionNumber, ComparesComponentsAsNumbersWithMissingOnesAsZero)
{
    // Components compare as numbers: 1.10 is above 1.2.3 because 10 is above 2, although as text
    // it would sort first. A missing component counts as 0, so 1.2.0 equals 1.2, and the leading
    // zero of 01.2 changes nothing.
    const struct {
        const char* a;
        const char* b;
        int expected;
    } cases[] = {
        {"1.2.3", "1.2.3", 0}, {"1.10", "1.2.3", 1},  {"1.2.1", "1.2", 1}, {"1.2", "1.2.1", -1},
        {"1.2.0", "1.2", 0},   {"2", "1.99.99", 1},   {"0.9", "1", -1},    {"01.2", "1.2", 0},
    };
    for (const auto& c : cases) {
        const auto a = VersionNumber::fromString(QString::fromLatin1(c.a));
        const auto b = VersionNumber::fromString(QString::fromLatin1(c.b));
        ASSERT_TRUE(a && b) << c.a << " " << c.b;
        EXPECT_EQ(a->compare(*b), c.expected) << c.a << " vs " << c.b;
    }
    // Empty components, letters, signs and commas are refused rather than skipped. The last two
    // are made of digits and dots in the right places but are too long: nine components, and one
    // component of ten digits.
    for (const char* bad : {"", "1.", ".1", "1..2", "1.2a", "v1.2", "1,2", "-1", "1.2.3.4.5.6.7.8.9", "1234567890"})
        EXPECT_FALSE(VersionNumber::fromString(QString::fromLatin1(bad))) << bad;
}

TEST(UpdateReply, ReadsTheVersionAndAnHttpsLocation)
{
    // A readable body is a version, one space and an https address with a host. A trailing line
    // break is accepted, while a second space or a third word makes the reply fail. The \xff case
    // puts a byte into the address that is not valid UTF-8.
    const struct {
        const char* body;
        const char* current;
        UpdateReply::Result result;
        const char* newVersion;
    } cases[] = {
        {"1.2.3 https://example.org/get", "1.2.3", UpdateReply::NoUpdate, ""},
        {"1.10 https://example.org/get", "1.2.3", UpdateReply::NewVersion, "1.10"},
        {"1.2.1 https://example.org/get\r\n", "1.2", UpdateReply::NewVersion, "1.2.1"},
        {"1.2 https://example.org/get", "1.2.1", UpdateReply::NoUpdate, ""},
        {"1.2.0 https://example.org/get", "1.2", UpdateReply::NoUpdate, ""},
        {"1.2.1 https://example.org/get a", "1.2", UpdateReply::Failed, ""},
        {"1.2.1  https://example.org/get", "1.2", UpdateReply::Failed, ""},
        {"1.2.1", "1.2", UpdateReply::Failed, ""},
        {"1.2.x https://example.org/get", "1.2", UpdateReply::Failed, ""},
        {"1.3 http://example.org/get", "1.2", UpdateReply::Failed, ""},
        {"1.3 file:///bin/sh", "1.2", UpdateReply::Failed, ""},
        {"1.3 https:///nohost", "1.2", UpdateReply::Failed, ""},
        {"", "1.2", UpdateReply::Failed, ""},
        {"1.3 https://example.org/\xff", "1.2", UpdateReply::Failed, ""},
    };
    for (const auto& c : cases) {
        const UpdateReply reply = UpdateReply::fromBody(QByteArray(c.body), QString::fromLatin1(c.current));
        EXPECT_EQ(reply.result, c.result) << c.body;
        EXPECT_EQ(reply.newVersion, QString::fromLatin1(c.newVersion)) << c.body;
        // An error text is present exactly when the result is Failed, so a caller has something to
        // show for each failure and nothing stale otherwise.
        EXPECT_EQ(reply.result == UpdateReply::Failed, !reply.errorDescription.isEmpty()) << c.body;
    }
    EXPECT_EQ(UpdateReply::fromBody("1.2.3.4 https://a.example/x", "1.2").downloadURL, QUrl("https://a.example/x"));
    EXPECT_EQ(UpdateReply::fromBody("", "1").errorDescription, "No response received from update server");
    EXPECT_EQ(UpdateReply::fromBody("a b c", "1").errorDescription, "Could not understand update server response");
}

TEST(UpdateSchedule, ChecksWhenTheIntervalHasPassedSinceTheLastCheck)
{
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1'800'000'000, QTimeZone::utc());
    // Interval 1 is due at 86400 seconds but not at 23 hours, 2 at 604800 but not at 6 days, 3 at
    // 2592000 but not at 29 days. 0 means no check even after 100,000,000 seconds. A last check
    // one hour in the future, as after the clock was set back, counts as due.
    const struct {
        int interval;
        qint64 secondsAgo;
        bool due;
    } cases[] = {
        {0, 100'000'000, false}, {1, 23 * 3600, false}, {1, 86400, true},      {2, 6 * 86400, false},
        {2, 604800, true},       {3, 29 * 86400, false}, {3, 2592000, true},  {-1, 2592000, true},
        {1, -3600, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UpdateSchedule::isCheckDue(c.interval, now.addSecs(-c.secondsAgo), now), c.due) << c.interval << " " << c.secondsAgo;
    // Epoch 0 is the factory value of LastUpdateCheckTime, so a program that has not checked yet
    // is due at once.
    EXPECT_TRUE(UpdateSchedule::isCheckDue(2, QDateTime::fromSecsSinceEpoch(0, QTimeZone::utc()), now));
}

// An https server on 127.0.0.1 with a certificate made for the test; each connection gets
// the reply of the current mode.
class UpdateServer : public QObject {
public:
    // Silent leaves the request unanswered, so the checker's own time-out has to end the check;
    // Huge ignores body.
    enum class Mode { Body, Silent, Huge };

    // Has to succeed before url() is used, because listen() is given no port and the system picks
    // a free one.
    bool start(const std::filesystem::path& dir)
    {
        const QString key = QString::fromStdString((dir / "key.pem").string());
        const QString cert = QString::fromStdString((dir / "cert.pem").string());
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"), {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj", "/CN=localhost",
                                                  "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", key, "-out", cert});
        if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0)
            return false;
        certificate = QSslCertificate::fromPath(cert).value(0);
        QFile keyFile(key);
        if (!keyFile.open(QIODevice::ReadOnly))
            return false;
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.setLocalCertificate(certificate);
        ssl.setPrivateKey(QSslKey(&keyFile, QSsl::Rsa));
        server.setSslConfiguration(ssl);
        // QSslServer emits this after the TLS handshake, so serve() gets a socket that is ready
        // for plain HTTP text.
        connect(&server, &QSslServer::pendingConnectionAvailable, this, &UpdateServer::serve);
        return server.listen(QHostAddress::LocalHost);
    }

    QUrl url() const { return QUrl(QStringLiteral("https://127.0.0.1:%1/latest").arg(server.serverPort())); }

    Mode mode = Mode::Body;
    QByteArray body;
    QSslCertificate certificate;

private:
    void serve()
    {
        auto* socket = static_cast<QSslSocket*>(server.nextPendingConnection());
        connect(socket, &QSslSocket::readyRead, socket, [this, socket] {
            if (!socket->readAll().contains("\r\n\r\n") || mode == Mode::Silent)
                return;
            const QByteArray content = mode == Mode::Huge ? QByteArray(1 << 20, 'x') : body;
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\nContent-Length: "
                          + QByteArray::number(content.size()) + "\r\n\r\n" + content);
            // Closes after the pending bytes are written, so the reply is not cut off.
            socket->disconnectFromHost();
        });
        connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
    }

    QSslServer server;
};

class UpdateCheckerTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.start(dir.path()));
        checker.setExtraCaCertificates({server.certificate});
    }

    // Returns the reply of exactly one check. The spy is connected before checkUpdate(), so a
    // signal emitted during that call is counted too.
    UpdateReply check(const QUrl& url)
    {
        QSignalSpy spy(&checker, &UpdateChecker::finished);
        checker.checkUpdate(url);
        // The macro contains a bare return, which would not compile in a function that returns a
        // value; the lambda gives it a void one.
        [&] { QTRY_COMPARE_WITH_TIMEOUT(spy.size(), 1, 15000); }();
        // Leaves time for a wrong second finished signal to show up.
        QTest::qWait(50);
        EXPECT_EQ(spy.size(), 1);
        // Without a signal, value(0) yields empty values and in the end a default UpdateReply,
        // where indexing would run out of range.
        return spy.value(0).value(0).value<UpdateReply>();
    }

    TempDir dir;
    UpdateServer server;
    UpdateChecker checker{QStringLiteral("1.2.3")};
};

TEST_F(UpdateCheckerTest, RepliesOfTheServerEndAsTheirResults)
{
    const struct {
        const char* what;
        UpdateServer::Mode mode;
        QByteArray body;
        UpdateReply::Result result;
    } cases[] = {
        {"newer", UpdateServer::Mode::Body, "1.3.0 https://example.org/dashview\n", UpdateReply::NewVersion},
        {"the same", UpdateServer::Mode::Body, "1.2.3 https://example.org/dashview", UpdateReply::NoUpdate},
        {"older", UpdateServer::Mode::Body, "1.2 https://example.org/dashview", UpdateReply::NoUpdate},
        {"malformed", UpdateServer::Mode::Body, "<html>not found</html>", UpdateReply::Failed},
        {"empty", UpdateServer::Mode::Body, "", UpdateReply::Failed},
        {"oversized", UpdateServer::Mode::Huge, "", UpdateReply::Failed},
        {"slow", UpdateServer::Mode::Silent, "", UpdateReply::Failed},
    };
    // Lets the silent case end well within the 15 seconds that check() waits.
    checker.setTimeoutMs(1500);
    for (const auto& c : cases) {
        server.mode = c.mode;
        server.body = c.body;
        const UpdateReply reply = check(server.url());
        EXPECT_EQ(reply.result, c.result) << c.what << ": " << reply.errorDescription.toStdString();
        if (c.result == UpdateReply::NewVersion) {
            EXPECT_EQ(reply.newVersion, QStringLiteral("1.3.0"));
            EXPECT_EQ(reply.downloadURL, QUrl(QStringLiteral("https://example.org/dashview")));
        }
    }
}

TEST_F(UpdateCheckerTest, AServerWhoseCertificateIsNotTrustedOrAPlainAddressFails)
{
    // 9.0 is newer than 1.2.3, so a reply that got through would read NewVersion and not Failed.
    server.body = "9.0 https://example.org/dashview";
    checker.setExtraCaCertificates({});
    EXPECT_EQ(check(server.url()).result, UpdateReply::Failed);
    QUrl plain = server.url();
    plain.setScheme(QStringLiteral("http"));
    EXPECT_EQ(check(plain).result, UpdateReply::Failed);
    // Even an empty address has to end with one finished signal, since check() waits for it.
    EXPECT_EQ(check(QUrl()).result, UpdateReply::Failed);
}

} // namespace
