// The market-data and update client libraries against loopback servers.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstring>

#include "NetTestSupport.h"
#include "UpdateTestSupport.h"
#include "net/ServiceWire.h"
#include "vendor/ErrorCodes.h"
#include "vendor/FunctionIds.h"
#include "vendor/KestrinMdApi.h"
#include "vendor/KestrinUpdateApi.h"

using namespace pravex;
using namespace pravex::net;
using namespace pravex::net::test;

namespace {

// Answers each subscription with one answer per code and records the codes.
class QuoteServer : public ServerHandler {
public:
    // The server starts with default settings, and a start error is ignored. The destructor stops
    // it.
    QuoteServer() : server(this) {
        std::string e;
        server.start({}, e);
    }
    ~QuoteServer() override { server.stop(); }
    std::string address() const { return "127.0.0.1:" + std::to_string(server.port()); }
    // Keeps the last accepted connection for the test's pushes. The member is atomic because the
    // test thread reads it.
    void onAccepted(ConnectionId id, const std::string&) override { client = id; }
    // Records each code as "functionId:code". It answers each code with its own answer, error id
    // 44 for "bad", with last set only on the final code.
    void onFrame(ConnectionId id, Frame& f) override {
        const auto codes = decodeCodeList(f.record);
        {
            std::lock_guard lock(m);
            for (const auto& c : codes) subscribed.push_back(std::to_string(f.functionId) + ":" + c);
        }
        for (std::size_t i = 0; i < codes.size(); ++i) {
            AnswerInfo info;
            if (codes[i] == "bad") info.errorId = 44;
            const QByteArray rec = encodeCodeList({codes[i]});
            // answerTo echoes the request number and sync mark, so the client can match the
            // answers.
            server.send(id, Frame::answerTo(f, rec.constData(), std::size_t(rec.size()), info, i + 1 == codes.size()));
        }
    }
    std::mutex m;
    std::vector<std::string> subscribed;
    std::atomic<ConnectionId> client{0};
    FrameServer server;
};

// Each callback appends one string to the event log, so the test can compare the whole call order.
class MdSpi : public IKestrinMdSpi, public EventLog {
public:
    void OnFrontConnected() override { add("connected"); }
    void OnFrontDisconnected(int r, const char*) override { add("disconnected:" + std::to_string(r)); }
    void OnRspSubMarketData(const char* code, const TRspInfo* info) override {
        add("sub:" + std::string(code) + ":" + std::to_string(info->ErrorID));
    }
    void OnRspSubCombineMarketData(const char* code, const TRspInfo*) override { add("subcombo:" + std::string(code)); }
    void OnRtnSingleHq(const CKestrinSingleHqField* q) override {
        add("hq:" + std::string(q->ContractCode) + ":" + std::to_string(q->LastPrice));
    }
    void OnRtnCombineHq(const CKestrinCombineHqField* q) override { add("combo:" + std::string(q->ArbitCode)); }
};

}  // namespace

TEST(MdApi, SubscribesAnswersPerCodeAndDeliversQuotesInOrder) {
    QuoteServer server;
    MdSpi spi;
    IKestrinMdApi* api = nullptr;
    ASSERT_EQ(CreateKestrinMdApi("", 0, &api), 0);
    api->RegisterFront(server.address().c_str(), 0);
    api->RegisterSpi(&spi);
    char a[] = "a2405", b[] = "bad", c[] = "m2409";
    char* codes[] = {a, b, c};
    // Subscribing before Init returns NotConnected and sends nothing. That is why the server later
    // records only 4 codes.
    EXPECT_EQ(api->SubscribeMarketData(codes, 2, 3, 0), KestrinResult::NotConnected);
    ASSERT_EQ(api->Init(nullptr, nullptr), 0);
    ASSERT_TRUE(spi.waitCount(1));
    ASSERT_EQ(api->SubscribeMarketData(codes, 2, 3, 0), 0);
    char combo[] = "SP a2405&a2409";
    char* combos[] = {combo};
    ASSERT_EQ(api->SubscribeCombineMarketData(combos, 0, 1, 0), 0);
    // Five events: connected, three code answers and the combined answer.
    ASSERT_TRUE(spi.waitCount(5));

    CKestrinSingleHqField q{};
    std::strcpy(q.ContractCode, "a2405");
    q.LastPrice = 4321.5;
    server.server.send(server.client, Frame::push(FunctionId::MdSingleHq, &q, sizeof q));
    CKestrinCombineHqField cq{};
    std::strcpy(cq.ArbitCode, "SP a2405&a2409");
    server.server.send(server.client, Frame::push(FunctionId::MdCombineHq, &cq, sizeof cq));
    // This push is one byte short of the quote record, so it is dropped. The 7 events therefore
    // hold one quote of each kind.
    server.server.send(server.client, Frame::push(FunctionId::MdSingleHq, &q, sizeof q - 1));  // wrong size: dropped
    ASSERT_TRUE(spi.waitCount(7));
    api->Release();
    // to_string prints 4321.5 with six decimals.
    const std::vector<std::string> expected = {"connected",       "sub:a2405:0",          "sub:bad:44",
                                               "sub:m2409:0",     "subcombo:SP a2405&a2409", "hq:a2405:4321.500000",
                                               "combo:SP a2405&a2409"};
    EXPECT_EQ(spi.events, expected);
    std::lock_guard lock(server.m);
    EXPECT_EQ(server.subscribed.size(), 4u);
}

// A null array, a count of zero, a code containing a comma, and an Init with no front registered
// are each refused with InvalidArgument.
TEST(MdApi, RejectsBadCodeArrays) {
    IKestrinMdApi* api = nullptr;
    ASSERT_EQ(CreateKestrinMdApi(nullptr, 0, &api), 0);
    char comma[] = "a,b";
    char* codes[] = {comma};
    EXPECT_EQ(api->SubscribeMarketData(nullptr, 0, 1, 0), KestrinResult::InvalidArgument);
    EXPECT_EQ(api->SubscribeMarketData(codes, 0, 0, 0), KestrinResult::InvalidArgument);
    EXPECT_EQ(api->SubscribeMarketData(codes, 0, 1, 0), KestrinResult::InvalidArgument);
    EXPECT_EQ(api->Init(nullptr, nullptr), KestrinResult::InvalidArgument);  // no front registered
    api->Release();
}

// The list offers a good file, a file whose content on the server differs from the list, a name
// that climbs out of the target, and a file the server does not have.
TEST(UpdateApi, ListsAndDownloadsCheckedFilesAndRefusesUnsafeOnes) {
    QTemporaryDir serverDir, targetDir;
    const QByteArray good(5500, 'g'), tampered("original");
    {
        QFile f(serverDir.path() + "/Upgrade.exe");
        f.open(QIODevice::WriteOnly);
        f.write(good);
        QFile t(serverDir.path() + "/ZEZAvo1033.dll");
        t.open(QIODevice::WriteOnly);
        t.write("tampered");  // differs from what the list promises
    }
    FileServer server(serverDir.path());
    server.offered = {offer("Upgrade.exe", good), offer("ZEZAvo1033.dll", tampered), offer("../evil.dll", good),
                      offer("missing.dll", good)};
    UpdSpi spi;
    IKestrinUpdateApi* api = connectedUpdateApi(server, spi);
    ASSERT_NE(api, nullptr);
    ASSERT_EQ(api->ReqFileList(), 0);
    // Connected plus one event per offered file.
    ASSERT_TRUE(spi.waitCount(5));
    const std::string target = targetDir.path().toStdString() + "/DownLoad";
    ASSERT_EQ(api->ReqDownload(server.offered.data(), int(server.offered.size()), target.c_str()), 0);
    // The download adds one state event per file, 9 in all. The good file's 100:100 state comes
    // first, then the three errors in the order offered.
    ASSERT_TRUE(spi.waitCount(9));
    api->Release();
    const std::vector<std::string> expected = {"connected",        "file:Upgrade.exe",      "file:ZEZAvo1033.dll",
                                               "file:../evil.dll", "file:missing.dll:last", "state:100:100"};
    ASSERT_EQ(spi.events.size(), 9u);
    EXPECT_EQ(std::vector<std::string>(spi.events.begin(), spi.events.begin() + 6),
              std::vector<std::string>(expected.begin(), expected.begin() + 6));
    EXPECT_EQ(spi.events[6], "state:-5:-1:error");  // MD5 mismatch
    EXPECT_EQ(spi.events[7], "state:-1:-1:error");  // path part refused
    EXPECT_EQ(spi.events[8], "state:-2:-1:error");  // server has no such file
    QFile got(targetDir.path() + "/DownLoad/Upgrade.exe");
    ASSERT_TRUE(got.open(QIODevice::ReadOnly));
    EXPECT_EQ(got.readAll(), good);
    // Only the good file is written. The rejected file, anything outside the target, and leftover
    // .part files must be absent.
    EXPECT_FALSE(QFile::exists(targetDir.path() + "/DownLoad/ZEZAvo1033.dll"));
    EXPECT_FALSE(QFile::exists(targetDir.path() + "/evil.dll"));
    EXPECT_TRUE(QDir(targetDir.path() + "/DownLoad").entryList({"*.part"}).isEmpty());
}

// A server directory with no files still answers the list with one event, a null record marked
// last.
TEST(UpdateApi, EmptyListIsOneNullRecordMarkedLast) {
    QTemporaryDir serverDir;
    FileServer server(serverDir.path());
    UpdSpi spi;
    IKestrinUpdateApi* api = nullptr;
    ASSERT_EQ(CreateKestrinUpdateApi("", 0, &api), 0);
    api->RegisterFront(server.address().c_str(), 0);
    api->RegisterSpi(&spi);
    ASSERT_EQ(api->Init(nullptr, nullptr, 0, 0, 0), 0);
    ASSERT_TRUE(spi.waitCount(1));
    ASSERT_EQ(api->ReqFileList(), 0);
    ASSERT_TRUE(spi.waitCount(2));
    api->Release();
    EXPECT_EQ(spi.events[1], "file:null:last");
}
