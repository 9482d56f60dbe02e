/*
 * Checks the request signing and form encoding on fixed strings, then sends real requests to a
 * small HTTP server in the same process. CannedServer answers on its own thread, and a WebRequest
 * reports its result only while the engine runs frames, so Await alternates frames with short
 * sleeps. Tests start a request, await it and then read its status, text, headers or error. The
 * canned paths cover success, server errors, redirects, slow answers and long ones.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include <httplib.h>

#include "platform/net/FormData.h"
#include "platform/net/Hmac.h"
#include "platform/net/WebRequest.h"
#include "support/EngineTest.h"
#include "support/LocalPositionServer.h"

namespace quor::testing {
namespace {

// HMAC hashes a key longer than SHA-1's 64-byte block before using it, a step that a short key
// such as Jefe does not reach.
TEST(HmacTest, Sha1MatchesKnownDigestsAlsoWithAKeyLongerThanABlock) {
  struct Case {
    std::string key, message, digest;
  };
  const std::string k = TestSigningKey();
  const Case cases[] = {
      {"Jefe", "what do ya want for nothing?", "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},
      {k, "user=1234567890&access_token=EAAGtest&version=15&platform=Android&device=Pixel+3",
       "a2cf9b14dee9993e36391a46232ec42c8d0d53b7"},
      {k, "position=37&character=Max&user=1234567890&access_token=EAAGtest&version=15&platform=Android&device=Pixel+3&token=abc123",
       "bdf5ff127ddf21415ce3efdfd3766e5c64545108"},
      {k, "friends=111%2C222&user=1234567890&access_token=EAAGtest&version=15&platform=Android&device=Pixel+3&token=abc123",
       "948e51364853e7bc999a8a19ee40b844143a45e6"},
  };
  for (const Case& c : cases) EXPECT_EQ(Hmac::Sha1Hex(c.key, c.message), c.digest) << c.message;
  // One byte more changes it.
  EXPECT_NE(Hmac::Sha1Hex(k, cases[1].message + " "), cases[1].digest);
}

TEST(FormDataTest, EncodesInOrderAndDecodesBack) {
  const FormData::Fields fields{{"friends", "111,222"}, {"device", "Pixel 3"}, {"name", "Zoë & co=1"}, {"empty", ""}};
  const std::string body = FormData::Encode(fields);
  // The exact string is compared, so field order, upper-case hex digits and the empty value's
  // equals sign all count. A space becomes a plus, and ë becomes its two UTF-8 bytes, C3 AB.
  EXPECT_EQ(body, "friends=111%2C222&device=Pixel+3&name=Zo%C3%AB+%26+co%3D1&empty=");
  EXPECT_EQ(FormData::Decode(body), fields);
  // In a path a space must be %20, since a plus stands for a space only in form data; the slash is
  // escaped so that it does not split the part in two.
  EXPECT_EQ(FormData::EscapePathPart("a b/c"), "a%20b%2Fc");
  // An escape cut short or with digits that are not hex makes the whole decode fail rather than
  // return some of the fields.
  for (const char* broken : {"a=%", "a=%4", "a=%zz"}) EXPECT_FALSE(FormData::Decode(broken)) << broken;
}

// A small server of canned answers on 127.0.0.1.
class CannedServer {
 public:
  CannedServer() {
    server_.Get("/ok", [](const httplib::Request&, httplib::Response& a) {
      a.set_content("hello", "text/plain");
      a.set_header("Token", "abc");
    });
    // Puts a request header in front of the body, so one string shows that both arrived.
    server_.Post("/echo", [](const httplib::Request& q, httplib::Response& a) {
      a.set_content(q.get_header_value("X-Test") + ":" + q.body, "text/plain");
    });
    server_.Get("/fail", [](const httplib::Request&, httplib::Response& a) {
      a.status = 500;
      a.set_content("broken", "text/plain");
    });
    // Leads to /target, whose hit count tells whether a client followed the redirect.
    server_.Get("/moved", [](const httplib::Request&, httplib::Response& a) { a.set_redirect("/target"); });
    server_.Get("/target", [this](const httplib::Request&, httplib::Response& a) {
      ++targetHits;
      a.set_content("followed", "text/plain");
    });
    server_.Get("/slow", [this](const httplib::Request&, httplib::Response& a) {
      // Waits up to 100 * 20 ms = 2 s, but looks at stopping_ between naps so that shutting down
      // need not sit through the rest.
      for (int i = 0; i < 100 && !stopping_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
      a.set_content("late", "text/plain");
    });
    server_.Get("/big", [](const httplib::Request&, httplib::Response& a) { a.set_content(std::string(1000, 'x'), "text/plain"); });
    // Bound before the thread starts, so the port is known to Url as soon as the constructor
    // returns.
    port_ = server_.bind_to_any_port("127.0.0.1");
    // Started in the constructor's body, when the members its handlers use, stopping_ among them,
    // are already built.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~CannedServer() {
    // The flag goes first so that a slow handler ends early, then the server is told to stop, then
    // the thread is joined. Destroying a thread that is still joinable would end the program.
    stopping_ = true;
    server_.stop();
    thread_.join();
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  // Atomic because the server's threads write it while the test reads it.
  std::atomic<int> targetHits{0};

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::atomic<bool> stopping_{false};
};

class WebRequestTest : public EngineTest {
 protected:
  // Frames until the request is answered; a bounded wait.
  void Await(const WebRequest& request) {
    // Frames are what complete a request, so sleeping alone would not do. The limit is 2000 rounds
    // of at least 2 ms, about 4 s or more.
    for (int i = 0; i < 2000 && !request.IsDone(); ++i) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(request.IsDone());
  }
  // A member of the fixture, so it lives until after TearDown and can be reached for the whole
  // test.
  CannedServer server;
};

TEST_F(WebRequestTest, AnswersArriveThroughTheFrameAndFailuresAreErrors) {
  const std::string file = DataDir() + "/picture.bin";
  std::ofstream(file) << "local bytes";
  WebRequest::Options quick;
  // Well below the 2 s that /slow may take, so the time limit decides the case.
  quick.totalTimeout = 0.3;
  WebRequest::Options small;
  // Below the 1000 bytes that /big sends.
  small.maxBytes = 100;
  struct Case {
    const char* what;
    std::string url;
    WebRequest::Options options;
    bool error;
    int status;
    std::string text;
  };
  // A status of 0 means no usable answer was taken, as with a time limit, a size limit or a bad
  // address. An HTTP failure keeps its own status, and a local file that is read counts as 200.
  const Case cases[] = {
      {"an answer", server.Url("/ok"), {}, false, 200, "hello"},
      {"a server error keeps its body", server.Url("/fail"), {}, true, 500, "broken"},
      {"a redirect is not followed", server.Url("/moved"), {}, true, 302, ""},
      {"a server too slow", server.Url("/slow"), quick, true, 0, ""},
      {"an answer too long", server.Url("/big"), small, true, 0, ""},
      {"a closed port", "http://127.0.0.1:1/ok", {}, true, 0, ""},
      {"a local file", "file://" + file, {}, false, 200, "local bytes"},
      {"a missing local file", "file://" + file + ".none", {}, true, 0, ""},
      {"another scheme", "ftp://127.0.0.1/ok", {}, true, 0, ""},
      {"a line break in the address", server.Url("/ok\r\nX-Evil: 1"), {}, true, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto request = WebRequest::Get(c.url, c.options);
    // Even an address that can be turned down at once must not finish inside Get; its error
    // arrives with a later frame like other results.
    EXPECT_FALSE(request->IsDone()) << "answered outside the frame";
    Await(*request);
    EXPECT_EQ(request->IsError(), c.error) << request->Error();
    EXPECT_EQ(request->Status(), c.status);
    // Cases with an empty text leave the body unchecked.
    if (!c.text.empty()) {
      EXPECT_EQ(request->Text(), c.text);
    }
  }
  // The redirect case would have raised this had it been followed.
  EXPECT_EQ(server.targetHits, 0);
}

TEST_F(WebRequestTest, PostsTheExactBodyWithItsHeadersAndReadsHeadersInAnyCase) {
  // The body is already encoded and must go out byte for byte; escaping it again would turn %2C
  // into %252C.
  auto post = WebRequest::Post(server.Url("/echo"), "a=1&b=%2C", {{"Content-Type", "application/x-www-form-urlencoded"}, {"X-Test", "yes"}});
  Await(*post);
  EXPECT_FALSE(post->IsError()) << post->Error();
  EXPECT_EQ(post->Text(), "yes:a=1&b=%2C");

  auto get = WebRequest::Get(server.Url("/ok"));
  Await(*get);
  EXPECT_EQ(get->ResponseHeader("token"), "abc");
  EXPECT_EQ(get->ResponseHeader("TOKEN"), "abc");
  // A header that did not come reads as no value, not as an empty string.
  EXPECT_FALSE(get->ResponseHeader("missing"));
}

TEST_F(WebRequestTest, AnEngineThatStopsDoesNotWaitForASlowServer) {
  auto request = WebRequest::Get(server.Url("/slow"));
  Frames(2);
  // The request is still in flight here, as /slow holds its answer back for up to 2 s. The handle
  // kept by the test stays readable after the restart and is not marked done.
  Restart();
  EXPECT_FALSE(request->IsDone());
}

}  // namespace
}  // namespace quor::testing
