#include "TestHttpServer.h"
#include "net/HttpTransfer.h"

#include <QElapsedTimer>
#include <QtTest>

#include <curl/curl.h>
#include <dlfcn.h>

#include <cstdarg>
#include <ctime>

// The installed libcurl accepts every option HttpTransfer sets, so the test
// stands in front of curl_easy_setopt to refuse one on demand, as a libcurl
// without that option would, and hands every other call on unchanged.
static CURLoption refusedOption = CURLoption(0);

extern "C" CURLcode(curl_easy_setopt)(CURL *easy, CURLoption option, ...)
{
    using SetOption = CURLcode (*)(CURL *, CURLoption, ...);
    static const auto real = reinterpret_cast<SetOption>(dlsym(RTLD_NEXT, "curl_easy_setopt"));
    if (option == refusedOption)
        return CURLE_UNKNOWN_OPTION;
    va_list args;
    va_start(args, option);
    CURLcode code;
    switch (option / 10000 * 10000) {
    case CURLOPTTYPE_LONG:
        code = real(easy, option, va_arg(args, long));
        break;
    case CURLOPTTYPE_FUNCTIONPOINT:
        code = real(easy, option, va_arg(args, void (*)()));
        break;
    case CURLOPTTYPE_OFF_T:
        code = real(easy, option, va_arg(args, curl_off_t));
        break;
    default:
        code = real(easy, option, va_arg(args, void *));
    }
    va_end(args);
    return code;
}

namespace {

using State = HttpTransfer::State;
using States = QList<State>;

// Looking up the host, then one connection from its opening to its close.
const States Lookup{State::Resolving, State::Resolved};
const States Exchange{State::Connecting,    State::Connected,   State::Requesting,
                      State::RequestSent,   State::Receiving,   State::ResponseReceived,
                      State::Disconnecting, State::Disconnected};

States statesOf(const QSignalSpy &spy)
{
    States states;
    for (const QList<QVariant> &args : spy)
        states.append(args.at(0).value<State>());
    return states;
}

QByteArray sampleBody(int size)
{
    QByteArray body(size, '\0');
    for (int i = 0; i < size; ++i)
        body[i] = static_cast<char>('A' + i % 26);
    return body;
}

} // namespace

class HttpTransferTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void fetch_reportsEveryStepInOrder_data();
    void fetch_reportsEveryStepInOrder();
    void errorStatusWithBody_isOk_data();
    void errorStatusWithBody_isOk();
    void bodySizeCap_data();
    void bodySizeCap();
    void failures_endInErrorState_data();
    void failures_endInErrorState();
    void stalledServer_timesOutAfterLimit();
    void unsafeRequest_refusedWithoutNetwork_data();
    void unsafeRequest_refusedWithoutNetwork();
    void redirect_followedWithinHttp_data();
    void redirect_followedWithinHttp();
    void redirectSchemes_neverDowngradeHttps_data();
    void redirectSchemes_neverDowngradeHttps();
    void userInfo_neverSent();
    void cancelFromStateHandler_endsRequest_data();
    void cancelFromStateHandler_endsRequest();
    void nestedGetFromHandler_refused();

private:
    TestHttpServer *m_server = nullptr;
};

void HttpTransferTest::initTestCase()
{
    // Every request goes to our own server, never through a proxy.
    for (const char *name :
         {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
        qunsetenv(name);
}

void HttpTransferTest::init()
{
    refusedOption = CURLoption(0);
    delete m_server;
    m_server = new TestHttpServer(this);
    QVERIFY(m_server->start());
}

void HttpTransferTest::fetch_reportsEveryStepInOrder_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<States>("expected");
    const States fetch = Lookup + Exchange + States{State::Completed};
    QTest::newRow("ip literal") << QStringLiteral("127.0.0.1") << fetch;
    QTest::newRow("localhost") << QStringLiteral("localhost") << fetch;
}

void HttpTransferTest::fetch_reportsEveryStepInOrder()
{
    QFETCH(QString, host);
    QFETCH(States, expected);
    const QByteArray file = sampleBody(5000);
    m_server->setBody(QStringLiteral("/zanbo/zanbol6.txt"), file);

    HttpTransfer transfer;
    QSignalSpy spy(&transfer, &HttpTransfer::stateChanged);
    QByteArray body;
    const QUrl url(
        QStringLiteral("http://%1:%2/zanbo/zanbol6.txt").arg(host).arg(m_server->port()));
    QCOMPARE(transfer.get(url, body), HttpTransfer::Result::Ok);
    QCOMPARE(body, file);
    QCOMPARE(transfer.httpStatus(), 200);
    QCOMPARE(statesOf(spy), expected);
}

void HttpTransferTest::errorStatusWithBody_isOk_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("page");
    const QByteArray page = QByteArrayLiteral("<html><body>Sorry</body></html>");
    QTest::newRow("404 page") << QStringLiteral("/gone.html") << 404 << page;
    QTest::newRow("500 page") << QStringLiteral("/broken.html") << 500 << page;
    QTest::newRow("path without route")
        << QStringLiteral("/nothing") << 404 << TestHttpServer::notFoundPage();
    QTest::newRow("200 empty body") << QStringLiteral("/empty") << 200 << QByteArray();
}

void HttpTransferTest::errorStatusWithBody_isOk()
{
    QFETCH(QString, path);
    QFETCH(int, status);
    QFETCH(QByteArray, page);
    if (path != QLatin1String("/nothing"))
        m_server->setBody(path, page, status);

    HttpTransfer transfer;
    QSignalSpy spy(&transfer, &HttpTransfer::stateChanged);
    QByteArray body = "stale";
    QCOMPARE(transfer.get(m_server->url(path), body), HttpTransfer::Result::Ok);
    QCOMPARE(transfer.httpStatus(), status);
    QCOMPARE(body, page);
    QVERIFY(!statesOf(spy).contains(State::Error));
    QCOMPARE(statesOf(spy).constLast(), State::Completed);
}

void HttpTransferTest::bodySizeCap_data()
{
    QTest::addColumn<int>("framing");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("accepted");
    const int cap = int(HttpTransfer::MaxBodyBytes);
    const int huge = 2 * 1024 * 1024;
    const auto length = int(TestHttpServer::Framing::ContentLength);
    const auto chunked = int(TestHttpServer::Framing::Chunked);
    const auto untilClose = int(TestHttpServer::Framing::UntilClose);
    QTest::newRow("length, at cap") << length << cap << true;
    QTest::newRow("length, one over") << length << cap + 1 << false;
    QTest::newRow("length, 2 MiB") << length << huge << false;
    QTest::newRow("chunked, at cap") << chunked << cap << true;
    QTest::newRow("chunked, one over") << chunked << cap + 1 << false;
    QTest::newRow("chunked, 2 MiB") << chunked << huge << false;
    QTest::newRow("until close, at cap") << untilClose << cap << true;
    QTest::newRow("until close, 2 MiB") << untilClose << huge << false;
}

void HttpTransferTest::bodySizeCap()
{
    QFETCH(int, framing);
    QFETCH(int, size);
    QFETCH(bool, accepted);
    const QByteArray file = sampleBody(size);
    m_server->setBody(QStringLiteral("/big"), file, 200, TestHttpServer::Framing(framing));

    HttpTransfer transfer;
    QSignalSpy spy(&transfer, &HttpTransfer::stateChanged);
    QByteArray body = "stale";
    const HttpTransfer::Result result = transfer.get(m_server->url(QStringLiteral("/big")), body);
    if (accepted) {
        QCOMPARE(result, HttpTransfer::Result::Ok);
        QCOMPARE(body.size(), file.size());
        QCOMPARE(body, file);
    } else {
        QCOMPARE(result, HttpTransfer::Result::Error);
        QVERIFY(body.isEmpty());
        QCOMPARE(statesOf(spy).constLast(), State::Error);
        QVERIFY(!transfer.errorText().isEmpty());
    }
}

void HttpTransferTest::failures_endInErrorState_data()
{
    // %1 is our server's port, %2 a port nothing listens on.
    QTest::addColumn<QString>("address");
    QTest::addColumn<States>("expected");
    const States fullExchange = Lookup + Exchange;
    const States nextHop = Exchange;
    const States error{State::Error};
    const States noListener = Lookup + States{State::Connecting, State::Error};
    QTest::newRow("nothing listening")
        << QStringLiteral("http://127.0.0.1:%2/zanbo/zanbol6.txt") << noListener;
    QTest::newRow("dropped mid-body")
        << QStringLiteral("http://127.0.0.1:%1/drop") << fullExchange + error;
    QTest::newRow("dropped before body")
        << QStringLiteral("http://127.0.0.1:%1/drop-early") << fullExchange + error;
    QTest::newRow("redirect loop")
        << QStringLiteral("http://127.0.0.1:%1/loop")
        << fullExchange + nextHop + nextHop + nextHop + nextHop + nextHop + error;
    // Followed, not handed back as the 302 page: the https address is tried.
    QTest::newRow("redirect up to https")
        << QStringLiteral("http://127.0.0.1:%1/to-https") << fullExchange + noListener;
    QTest::newRow("redirect to ftp")
        << QStringLiteral("http://127.0.0.1:%1/to-ftp") << fullExchange + error;
}

void HttpTransferTest::failures_endInErrorState()
{
    QFETCH(QString, address);
    QFETCH(States, expected);
    const quint16 unused = TestHttpServer::unusedPort();
    QVERIFY(unused != 0);
    m_server->setDropMidBody(QStringLiteral("/drop"), sampleBody(10000), 4000);
    m_server->setDropMidBody(QStringLiteral("/drop-early"), sampleBody(10000), 0);
    m_server->setRedirect(QStringLiteral("/loop"), QStringLiteral("/loop"));
    m_server->setRedirect(QStringLiteral("/to-https"),
                          QStringLiteral("https://127.0.0.1:%1/x").arg(unused));
    m_server->setRedirect(QStringLiteral("/to-ftp"),
                          QStringLiteral("ftp://127.0.0.1:%1/x").arg(m_server->port()));

    HttpTransfer transfer;
    QSignalSpy spy(&transfer, &HttpTransfer::stateChanged);
    QByteArray body = "stale";
    QElapsedTimer clock;
    clock.start();
    const QUrl url(QString(address)
                       .replace(QLatin1String("%1"), QString::number(m_server->port()))
                       .replace(QLatin1String("%2"), QString::number(unused)));
    QCOMPARE(transfer.get(url, body), HttpTransfer::Result::Error);
    QVERIFY(clock.elapsed() < 5000);
    QVERIFY(body.isEmpty());
    QVERIFY(!transfer.errorText().isEmpty());
    // Whatever connection was made is closed before get() returns.
    QCOMPARE(statesOf(spy), expected);
}

void HttpTransferTest::stalledServer_timesOutAfterLimit()
{
    m_server->setStall(QStringLiteral("/slow"));
    HttpTransfer transfer;
    transfer.setRequestTimeout(1);
    QSignalSpy spy(&transfer, &HttpTransfer::stateChanged);
    QByteArray body = "stale";
    QElapsedTimer clock;
    clock.start();
    const std::clock_t cpuBefore = std::clock();
    QCOMPARE(transfer.get(m_server->url(QStringLiteral("/slow")), body),
             HttpTransfer::Result::Timeout);
    const qint64 elapsed = clock.elapsed();
    const double cpuSeconds = double(std::clock() - cpuBefore) / CLOCKS_PER_SEC;
    QVERIFY2(elapsed >= 950 && elapsed < 2000, qPrintable(QString::number(elapsed)));
    // Waiting must not spin the processor.
    QVERIFY2(cpuSeconds < 0.5, qPrintable(QString::number(cpuSeconds)));
    QVERIFY(body.isEmpty());
    QCOMPARE(m_server->requestCount(QStringLiteral("/slow")), 1);
    const States stalled{State::Connecting,  State::Connected,     State::Requesting,
                         State::RequestSent, State::Disconnecting, State::Disconnected,
                         State::Error};
    QCOMPARE(statesOf(spy), Lookup + stalled);
}

void HttpTransferTest::unsafeRequest_refusedWithoutNetwork_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("refused");   // the option libcurl refuses, 0 for none
    QTest::addColumn<QString>("named"); // what errorText must name
    QTest::newRow("ftp") << QStringLiteral("ftp://127.0.0.1:%1/x") << 0 << QString();
    QTest::newRow("file") << QStringLiteral("file:///etc/passwd") << 0 << QString();
    QTest::newRow("bare path") << QStringLiteral("/etc/passwd") << 0 << QString();
    QTest::newRow("no scheme") << QStringLiteral("localhost:%1/x") << 0 << QString();
    QTest::newRow("http without host") << QStringLiteral("http:///x") << 0 << QString();
    QTest::newRow("empty") << QString() << 0 << QString();
    QTest::newRow("redirect rule refused by libcurl")
        << QStringLiteral("http://127.0.0.1:%1/x") << int(CURLOPT_REDIR_PROTOCOLS_STR)
        << QStringLiteral("CURLOPT_REDIR_PROTOCOLS_STR");
}

void HttpTransferTest::unsafeRequest_refusedWithoutNetwork()
{
    QFETCH(QString, address);
    QFETCH(int, refused);
    QFETCH(QString, named);
    refusedOption = CURLoption(refused);
    HttpTransfer transfer;
    QSignalSpy spy(&transfer, &HttpTransfer::stateChanged);
    QByteArray body = "stale";
    const QUrl url(address.contains(QLatin1String("%1")) ? address.arg(m_server->port()) : address);
    QCOMPARE(transfer.get(url, body), HttpTransfer::Result::Error);
    QVERIFY(body.isEmpty());
    QVERIFY(!transfer.errorText().isEmpty());
    QVERIFY2(transfer.errorText().contains(named), qPrintable(transfer.errorText()));
    QCOMPARE(statesOf(spy), States{State::Error});
    QCoreApplication::processEvents();
    QCOMPARE(m_server->connectionCount(), 0);
}

void HttpTransferTest::redirect_followedWithinHttp_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<int>("hops");
    QTest::newRow("302 to a path") << QStringLiteral("/moved") << 1;
    QTest::newRow("301 to an absolute address") << QStringLiteral("/moved-absolute") << 1;
    QTest::newRow("two hops") << QStringLiteral("/twice") << 2;
}

void HttpTransferTest::redirect_followedWithinHttp()
{
    QFETCH(QString, first);
    QFETCH(int, hops);
    const QByteArray file = sampleBody(300);
    m_server->setBody(QStringLiteral("/new/zanbol6.txt"), file);
    m_server->setRedirect(QStringLiteral("/moved"), QStringLiteral("/new/zanbol6.txt"));
    m_server->setRedirect(QStringLiteral("/moved-absolute"),
                          m_server->url(QStringLiteral("/new/zanbol6.txt")).toString(), 301);
    m_server->setRedirect(QStringLiteral("/twice"), QStringLiteral("/moved"));

    HttpTransfer transfer;
    QSignalSpy spy(&transfer, &HttpTransfer::stateChanged);
    QByteArray body;
    QCOMPARE(transfer.get(m_server->url(first), body), HttpTransfer::Result::Ok);
    QCOMPARE(body, file);
    QCOMPARE(transfer.httpStatus(), 200);
    QCOMPARE(m_server->requestCount(first), 1);
    QCOMPARE(m_server->requestCount(QStringLiteral("/new/zanbol6.txt")), 1);
    // Each hop runs on a connection of its own, opened and closed in full;
    // the host is looked up once, later hops find it already resolved.
    States expected = Lookup;
    for (int i = 0; i <= hops; ++i)
        expected += Exchange;
    expected << State::Completed;
    QCOMPARE(statesOf(spy), expected);
}

void HttpTransferTest::redirectSchemes_neverDowngradeHttps_data()
{
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<QString>("schemes");
    QTest::newRow("http") << QUrl(QStringLiteral("http://example.invalid/zanbo/"))
                          << QStringLiteral("http,https");
    QTest::newRow("https") << QUrl(QStringLiteral("https://example.invalid/zanbo/"))
                           << QStringLiteral("https");
    QTest::newRow("HTTPS") << QUrl(QStringLiteral("HTTPS://example.invalid/zanbo/"))
                           << QStringLiteral("https");
}

void HttpTransferTest::redirectSchemes_neverDowngradeHttps()
{
    QFETCH(QUrl, url);
    QFETCH(QString, schemes);
    QCOMPARE(HttpTransfer::redirectSchemes(url), schemes);
}

void HttpTransferTest::userInfo_neverSent()
{
    m_server->setBody(QStringLiteral("/f"), "data");
    HttpTransfer transfer;
    QByteArray body;
    const QUrl url(QStringLiteral("http://zanbo:secret@127.0.0.1:%1/f").arg(m_server->port()));
    QCOMPARE(transfer.get(url, body), HttpTransfer::Result::Ok);
    const QByteArray head = m_server->lastRequestHead(QStringLiteral("/f")).toLower();
    QVERIFY(!head.isEmpty());
    QVERIFY(!head.contains("authorization"));
    QVERIFY(!head.contains("secret"));
}

void HttpTransferTest::cancelFromStateHandler_endsRequest_data()
{
    QTest::addColumn<State>("cancelAt");
    for (State state : Lookup + Exchange.first(6))
        QTest::newRow(QMetaEnum::fromType<State>().valueToKey(int(state))) << state;
}

void HttpTransferTest::cancelFromStateHandler_endsRequest()
{
    QFETCH(State, cancelAt);
    const QByteArray file = sampleBody(500 * 1024);
    m_server->setBody(QStringLiteral("/f"), file);
    m_server->setStall(QStringLiteral("/slow"));
    // Up to the sent request a stalled server gives time to cancel; after it, a large body does.
    const QString path = cancelAt <= State::RequestSent ? QStringLiteral("/slow")
                                                        : QStringLiteral("/f");

    HttpTransfer transfer;
    QSignalSpy spy(&transfer, &HttpTransfer::stateChanged);
    QMetaObject::Connection canceller = connect(&transfer, &HttpTransfer::stateChanged, this,
                                                [&](State state) {
                                                    if (state == cancelAt)
                                                        transfer.cancel();
                                                });
    QByteArray body = "stale";
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(transfer.get(m_server->url(path), body), HttpTransfer::Result::Cancelled);
    QVERIFY(clock.elapsed() < 5000);
    QVERIFY(body.isEmpty());
    const States states = statesOf(spy);
    QVERIFY(states.contains(cancelAt));
    QVERIFY(!states.contains(State::Error));
    QVERIFY(!states.contains(State::Completed));
    QCOMPARE(states.count(State::Disconnecting), states.count(State::Connected));

    // The cancel ended that request only; the next one runs in full.
    disconnect(canceller);
    QCOMPARE(transfer.get(m_server->url(QStringLiteral("/f")), body), HttpTransfer::Result::Ok);
    QCOMPARE(body, file);
}

void HttpTransferTest::nestedGetFromHandler_refused()
{
    const QByteArray file = sampleBody(1000);
    m_server->setBody(QStringLiteral("/f"), file);
    HttpTransfer transfer;
    HttpTransfer::Result inner = HttpTransfer::Result::Ok;
    QByteArray innerBody = "stale";
    connect(&transfer, &HttpTransfer::stateChanged, this, [&](State state) {
        if (state == State::RequestSent)
            inner = transfer.get(m_server->url(QStringLiteral("/f")), innerBody);
    });
    QByteArray body;
    QCOMPARE(transfer.get(m_server->url(QStringLiteral("/f")), body), HttpTransfer::Result::Ok);
    QCOMPARE(inner, HttpTransfer::Result::Error);
    QVERIFY(innerBody.isEmpty());
    QCOMPARE(body, file);
    QCOMPARE(transfer.httpStatus(), 200);
    QVERIFY(transfer.errorText().isEmpty());
    QCOMPARE(m_server->requestCount(QStringLiteral("/f")), 1);
}

QTEST_GUILESS_MAIN(HttpTransferTest)
#include "tst_HttpTransfer.moc"
