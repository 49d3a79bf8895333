// Response header fields: one line split into name and value, lookup by name, and a HEAD request over a
// local server whose fields reach the caller.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/scene/Engine.h"
#include "platform/net/HttpHeaders.h"
#include "platform/net/WebClient.h"
#include "tests/common/LoopbackServer.h"

namespace zx {
namespace {

// Follows header fields from a single raw line, through lookup by name, to a real exchange with a
// local server. The server test fixture answers with a fixed date, a body of 4096 bytes and the
// method it received, so a test can tell from the response which request was made. A HEAD request
// is answered through the engine's frames, while the static Fetch returns its response directly.
struct LineCase {
    const char* name;
    const char* line;
    const char* fieldName;  // nullptr: no field
    const char* value;
};

class HeaderLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(HeaderLine, SplitsIntoNameAndValue) {
    const auto field = HttpHeaders::ParseLine(GetParam().line);
    // With no field expected there is no name or value to compare, and the null pointers must not
    // reach the comparisons below.
    if (!GetParam().fieldName) {
        EXPECT_FALSE(field);
        return;
    }
    ASSERT_TRUE(field);
    EXPECT_EQ(field->first, GetParam().fieldName);
    EXPECT_EQ(field->second, GetParam().value);
}

// The split is at the first colon, so the colons in a time stay in the value. Blanks and tabs
// around the value go, but those inside it stay. A missing value is still a field with empty text,
// whereas an empty name, or one with a blank in it, gives no field.
INSTANTIATE_TEST_SUITE_P(Headers, HeaderLine,
                         ::testing::Values(LineCase{"Plain", "Date: Thu, 05 Dec 2024 17:03:07 GMT\r\n",
                                                    "Date", "Thu, 05 Dec 2024 17:03:07 GMT"},
                                           LineCase{"NoBlankAfterColon", "date:x\r\n", "date", "x"},
                                           LineCase{"BlanksAroundValue", "X-A: \t v w \t\r\n", "X-A", "v w"},
                                           LineCase{"EmptyValue", "X-Empty:\r\n", "X-Empty", ""},
                                           LineCase{"EndOfFields", "\r\n", nullptr, nullptr},
                                           LineCase{"NoColon", "garbage\r\n", nullptr, nullptr},
                                           LineCase{"EmptyName", ": value\r\n", nullptr, nullptr},
                                           LineCase{"BlankInName", "Da te: x\r\n", nullptr, nullptr},
                                           LineCase{"FoldedContinuation", " continued\r\n", nullptr,
                                                    nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

// The whole name has to match, whatever its case: neither the shorter "Dat" nor the longer "Dates"
// finds the date.
TEST(HeaderLookup, IgnoresCaseAndTakesTheFirst) {
    const std::vector<HttpHeaders::Field> fields = {{"Server", "s"}, {"DATE", "first"}, {"date", "second"}};
    EXPECT_EQ(HttpHeaders::Find(fields, "Date"), "first");
    EXPECT_FALSE(HttpHeaders::Find(fields, "Dat"));
    EXPECT_FALSE(HttpHeaders::Find(fields, "Dates"));
}

class HeadRequest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The one GET handler serves both tests, because httplib also uses it for HEAD requests
        // and then leaves the body out.
        server.Get("/", [](const httplib::Request& req, httplib::Response& res) {
            res.set_header("Date", "Thu, 05 Dec 2024 17:03:07 GMT");
            res.set_content(std::string(4096, 'x'), "text/plain");
            // Echoes the method, which proves that the client sent a true HEAD and not a GET with
            // its body thrown away.
            res.set_header("X-Method", req.method);
        });
        port = server.Start();
    }
    void TearDown() override { server.Stop(); }

    test::LoopbackServer server;
    int port = 0;
};

TEST_F(HeadRequest, AnswersOnTheMainLoopWithTheHeadersAndNoBody) {
    Engine engine;
    WebClient client;
    client.maxBytes = 16;  // the body would not fit: a HEAD request has none
    std::optional<WebResponse> answer;
    client.Head("http://127.0.0.1:" + std::to_string(port) + "/", 5,
                [&](const WebResponse& response) { answer = response; });
    // The answer is handed over while the engine steps, so waiting without stepping would never
    // end. The sleep gives the server's side real time to work, and the count ends the loop when
    // no answer comes.
    for (int i = 0; i < 2000 && !answer; ++i) {
        engine.Step(1.0 / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->ok) << answer->error;
    EXPECT_EQ(answer->body, "");
    EXPECT_EQ(answer->Header("date"), "Thu, 05 Dec 2024 17:03:07 GMT");
    // Asked for in lower case although the server sent it as X-Method, so lookup through the
    // response ignores case as well.
    EXPECT_EQ(answer->Header("x-method"), "HEAD");
}

TEST_F(HeadRequest, AGetKeepsItsBodyAndAlsoReportsTheHeaders) {
    // Needs no engine, since the result is the return value. The limit of 1 << 20 bytes leaves
    // ample room for the 4096 of the body.
    const WebResponse response =
        WebClient::Fetch("http://127.0.0.1:" + std::to_string(port) + "/", 5, 1 << 20);
    EXPECT_TRUE(response.ok);
    EXPECT_EQ(response.body.size(), 4096u);
    EXPECT_EQ(response.Header("X-Method"), "GET");
}

}  // namespace
}  // namespace zx
